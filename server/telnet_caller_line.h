// A telnet caller's line during the login: libtelnet keeps the protocol (the same
// library the door speaks telnet with), so telnet commands never reach the typed text.
// The server offers to echo (and to suppress go-ahead), so the client sends each key as
// it is typed and shows only what the server echoes: the name is echoed, the password is
// not.
#pragma once

#include <string>

#include "server/caller_line.h"

// libtelnet's own types (libtelnet.h itself is only included where it is used: it needs
// size_t declared before it).
struct telnet_t;
union telnet_event_t;

class TelnetCallerLine : public CallerLine {
 public:
  // `fd` stays the caller's: this never closes it.
  explicit TelnetCallerLine(int fd);
  ~TelnetCallerLine() override;
  TelnetCallerLine(const TelnetCallerLine&) = delete;
  TelnetCallerLine& operator=(const TelnetCallerLine&) = delete;

  void send(const std::string& text) override;
  std::optional<std::string> read_line(bool echo, std::chrono::seconds idle, size_t max) override;
  bool pause(std::chrono::seconds how_long) override;

 private:
  static void on_event(telnet_t* telnet, telnet_event_t* event, void* self);
  // Reads what is there within `ms` into typed_; false when the caller has gone.
  bool receive(int ms);
  void write_raw(const char* bytes, size_t size);

  int fd_;
  telnet_t* telnet_ = nullptr;
  std::string typed_;  // received text not yet taken
  bool gone_ = false;
};
