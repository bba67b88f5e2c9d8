/*
 * Carries the line over a pair of descriptors, switching terminals to raw mode and keeping the
 * settings read beforehand for close or destruction to reapply.
 */
#include "door/connection_stdio.h"

#include <unistd.h>

StdioConnection::StdioConnection(int in_fd, int out_fd) : FdConnection(in_fd, out_fd) {
  make_raw(in_fd, in_mode_);
  if (out_fd != in_fd) make_raw(out_fd, out_mode_);
}

StdioConnection::~StdioConnection() { restore(); }

void StdioConnection::close() {
  // Flushes first, so queued output leaves before the terminal settings change.
  FdConnection::close();
  restore();
}

void StdioConnection::make_raw(int fd, SavedMode& saved) {
  termios mode;
  if (!isatty(fd) || tcgetattr(fd, &mode) != 0) return;
  saved.fd = fd;
  saved.mode = mode;
  cfmakeraw(&mode);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  tcsetattr(fd, TCSANOW, &mode);
}

void StdioConnection::restore() {
  for (SavedMode* s : {&in_mode_, &out_mode_}) {
    if (s->fd >= 0) tcsetattr(s->fd, TCSADRAIN, &s->mode);
    // Makes a second call, such as the destructor's after close(), do nothing.
    s->fd = -1;
  }
}
