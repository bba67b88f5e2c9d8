// A connection for tests: records every byte the door sends and plays back scripted
// input on the test's clock. Only the tests link it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "door/line/connection.h"

// A connection for tests: records every byte sent and plays back scripted input, each
// character available from a given time of the test's clock.
class CaptureConnection : public Connection {
 public:
  void write(const char* data, size_t n) override { sent.append(data, n); }
  void flush() override { ++flushes; }
  bool carrier() override;
  bool char_waiting() override;
  int get_char() override;
  void push(const std::string& text, int64_t at_ms = 0);
  // The caller hangs up once his scripted input is used up (at once when `now`).
  void hang_up_when_done() { hang_up_after_input = true; }
  // Holds the scripted input back until `ready()` is true at a poll of the line; from that
  // moment on each character comes its at_ms later, and `released(moment)` is told. A
  // whole visit holds the caller's keys until the door's ANSI detection is over.
  void hold_until(std::function<bool()> ready, std::function<void(int64_t)> released = {});

  std::string sent;
  struct Incoming {
    int ch;
    int64_t at_ms;
  };
  std::deque<Incoming> incoming;
  std::deque<Incoming> held;  // scripted input not yet released (hold_until)
  bool hung_up = false;
  bool hang_up_after_input = false;
  int flushes = 0;
  std::function<int64_t()> clock;

 private:
  void release_when_ready();
  std::function<bool()> hold_ready_;
  std::function<void(int64_t)> hold_released_;
};
