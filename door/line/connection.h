// The caller's side of the door: one interface for every kind of line.
//
// Output is collected in a buffer and written when the door waits for a key, pauses, or
// the buffer fills, so a large screen costs a few system calls instead of one per byte.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class Connection {
 public:
  virtual ~Connection() = default;
  // Queues bytes for the caller exactly as given (the door has made its line ends).
  virtual void write(const char* data, size_t n) = 0;
  // Sends what is queued.
  virtual void flush() = 0;
  // False once the caller has gone (hang-up, end of input, closed socket).
  virtual bool carrier() = 0;
  // True when a received character is waiting.
  virtual bool char_waiting() = 0;
  // The next received character 0-255, or -1 when none is waiting.
  virtual int get_char() = 0;
  // A descriptor that becomes readable when input may be waiting; -1 for none.
  virtual int input_fd() const { return -1; }
  // The descriptor the caller's output is written to; -1 for none.
  virtual int output_fd() const { return -1; }
  // How often a wait for a key must look at carrier() when nothing wakes input_fd(); -1
  // when losing the caller wakes it (end of input, a closed socket, a hung-up tty).
  virtual int carrier_watch_ms() const { return -1; }
  virtual void close() {}

  // Work the door can do while a slow line has no room for more output (the local
  // window's copy of a big screen): a send that has waited kWorkAfterMs for room does it,
  // once, and waits on. A line that takes output at full speed is not kept waiting for it.
  virtual void set_work_while_full(std::function<void()> work) {
    work_while_full_ = std::move(work);
  }
  static constexpr int kWorkAfterMs = 20;

 protected:
  // For a send that has waited `waited_ms` for room so far: does that work once the wait
  // is long enough, and returns how long the next wait for room may last (at most
  // `longest_ms`) for the work to be done in time.
  int next_wait_for_room_ms(int64_t waited_ms, int longest_ms);

 private:
  std::function<void()> work_while_full_;
};
