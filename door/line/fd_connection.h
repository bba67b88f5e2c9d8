// What every line on a file descriptor shares: output collected in a buffer and written
// when the door waits for a key, pauses, the buffer fills or 100 ms have passed since it
// last went; input read when the door looks for keys; carrier lost for good at end of
// input, a hang-up (POLLHUP, POLLERR), EIO, EPIPE or SIGHUP.
//
// A caller who stops reading must not stall the door for ever: output is written without
// blocking, and a wait for room that lasts longer than the call's time left (at most
// three minutes) counts as a hang-up.
//
// The caller's Enter comes as CR, CR LF, CR NUL or a lone LF (line-mode telnet clients
// and raw listeners such as nc send CR LF): each is one key 13.
//
// Subclasses decide what the bytes on the wire mean (telnet commands, for instance)
// through received() and write().
#pragma once

#include <cstdint>
#include <string>

#include "door/line/connection.h"
#include "door/line/enter_key.h"

class FdConnection : public Connection {
 public:
  // Reads from `in_fd` and writes to `out_fd` (the same descriptor for a socket); the
  // descriptors are not owned and stay open.
  FdConnection(int in_fd, int out_fd);
  ~FdConnection() override;
  void write(const char* data, size_t n) override;
  void flush() override;
  bool carrier() override;
  bool char_waiting() override;
  int get_char() override;
  int input_fd() const override { return in_fd_; }
  int output_fd() const override { return out_fd_; }
  void close() override;

  // Output is written once this many bytes are queued, or this long after it last went.
  static constexpr size_t kFlushAt = 16384;
  static constexpr int64_t kFlushEveryMs = 100;
  // The longest wait for room to send.
  static constexpr int64_t kSendWaitMaxMs = 3 * 60 * 1000;
  // Input is read ahead of the game while fewer keys than this are queued.
  static constexpr size_t kKeysHeld = 65536;

 protected:
  // Bytes as they came off the line; by default each one is a key (Enter pairs folded).
  virtual void received(const char* data, size_t n) { take_keys(data, n); }
  // Queues typed bytes as keys, CR LF, CR NUL and a lone LF each as one CR.
  void take_keys(const char* data, size_t n);
  // Queues bytes for the wire exactly as given; kFlushAt bytes or more go at once, after
  // what is queued, written from `data` itself.
  void send_raw(const char* data, size_t n);
  // Makes a byte the next key after those already waiting.
  void add_key(char c) { keys_.push_back(c); }
  // The line is gone; nothing more is read or written.
  void lose_carrier();

 private:
  // Reads what is waiting without blocking; notices the end of input and a closed output.
  void read_waiting();
  bool write_all(const char* data, size_t n);
  ssize_t write_some(const char* data, size_t n);

  int in_fd_, out_fd_;
  bool out_is_socket_;
  int own_out_fd_ = -1;  // out_fd_ opened anew without blocking (not for a socket)
  EnterKey enter_;
  int64_t last_flush_ms_ = 0;
  bool lost_ = false;
  std::string out_;
  std::string keys_;
  size_t next_key_ = 0;
};
