/*
 * Appends stamped lines to one file, whose descriptor the object holds from open until its
 * destruction; without an open file, line writes nothing.
 */
#include "server/server_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

ServerLog::~ServerLog() {
  if (fd_ >= 0) close(fd_);
}

bool ServerLog::open(const std::string& path, std::string& err) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0640);
  if (fd_ < 0) err = path + ": " + std::strerror(errno);
  return fd_ >= 0;
}

void ServerLog::line(const std::string& text) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &tm);
  std::string out = stamp + text + "\n";
  // Lets one thread write at a time; the text is built before this from locals alone.
  std::lock_guard<std::mutex> hold(mutex_);
  if (fd_ >= 0 && ::write(fd_, out.data(), out.size()) < 0) {
    // Nowhere better to say it: the log is the server's place for errors.
  }
}
