// zorv-server.log in the game directory: one dated line for each connection, login,
// failure, node start and end, and error. Passwords never reach it. Every thread of the
// server writes to it; each line is one append.
#pragma once

#include <mutex>
#include <string>

class ServerLog {
 public:
  ServerLog() = default;
  ~ServerLog();
  ServerLog(const ServerLog&) = delete;
  ServerLog& operator=(const ServerLog&) = delete;
  // Opens (or makes) the file for appending; false and `err` when it cannot.
  bool open(const std::string& path, std::string& err);
  void line(const std::string& text);

 private:
  std::mutex mutex_;
  int fd_ = -1;
};
