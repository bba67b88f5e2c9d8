// What every line on a file descriptor shares: output collected in a buffer and written
// when the door waits, pauses or the buffer fills; input read when the door looks for
// keys; carrier lost for good at end of input, a hang-up (POLLHUP), EIO, EPIPE or SIGHUP.
//
// Subclasses decide what the bytes on the wire mean (telnet commands, for instance)
// through received() and write().
#pragma once

#include <string>

#include "door/connection.h"

class FdConnection : public Connection {
 public:
  // Reads from `in_fd` and writes to `out_fd` (the same descriptor for a socket); the
  // descriptors are not owned and stay open.
  FdConnection(int in_fd, int out_fd);
  void write(const char* data, size_t n) override;
  void flush() override;
  bool carrier() override;
  bool char_waiting() override;
  int get_char() override;
  int input_fd() const override { return in_fd_; }
  int output_fd() const override { return out_fd_; }
  void close() override;

  // Output is written once this many bytes are queued.
  static constexpr size_t kFlushAt = 16384;
  // Input is read ahead of the game while fewer keys than this are queued.
  static constexpr size_t kKeysHeld = 65536;

 protected:
  // Bytes as they came off the line; by default each one is a key.
  virtual void received(const char* data, size_t n) { keys_.append(data, n); }
  // Queues bytes for the wire exactly as given.
  void send_raw(const char* data, size_t n);
  // Makes a byte the next key after those already waiting.
  void add_key(char c) { keys_.push_back(c); }
  // The line is gone; nothing more is read or written.
  void lose_carrier();

 private:
  // Reads what is waiting without blocking; notices the end of input.
  void read_waiting();
  bool write_all(const char* data, size_t n);

  int in_fd_, out_fd_;
  bool out_is_socket_;
  bool lost_ = false;
  std::string out_;
  std::string keys_;
  size_t next_key_ = 0;
};
