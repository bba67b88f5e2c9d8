// The server's side of a caller's line while it logs him in, before the door has it: a
// telnet connection today (telnet_caller_line.h); another kind of listener (a web page's
// WebSocket) gives its callers a line of this shape and the same login.
#pragma once

#include <chrono>
#include <optional>
#include <string>

class CallerLine {
 public:
  virtual ~CallerLine() = default;
  // Sends `text` as it is (line ends as "\r\n").
  virtual void send(const std::string& text) = 0;
  // One typed line, without its line end: echoed as it is typed when `echo`, not at all
  // otherwise (a password). nullopt when the caller hangs up or types nothing for
  // `idle`, or the line is longer than `max` characters.
  virtual std::optional<std::string> read_line(bool echo, std::chrono::seconds idle,
                                               size_t max) = 0;
  // Waits `how_long`, dropping what the caller types meanwhile; false when he hangs up.
  virtual bool pause(std::chrono::seconds how_long) = 0;
};
