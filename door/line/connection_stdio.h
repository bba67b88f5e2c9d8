// The caller on the door's standard input and output, as Linux boards run native doors.
//
// A terminal there is put in raw mode (no echo, no line editing, no signals from keys,
// no output translation: the door makes its own line ends) and restored at close.
#pragma once

#include <termios.h>

#include "door/line/fd_connection.h"

class StdioConnection : public FdConnection {
 public:
  // `in_fd` and `out_fd` are 0 and 1 in the door; tests pass others.
  explicit StdioConnection(int in_fd = 0, int out_fd = 1);
  ~StdioConnection() override;
  void close() override;

 private:
  struct SavedMode {
    int fd = -1;
    termios mode{};
  };
  static void save_mode(int fd, SavedMode& saved);
  static void make_raw(const SavedMode& saved);
  void restore();
  SavedMode in_mode_, out_mode_;
};
