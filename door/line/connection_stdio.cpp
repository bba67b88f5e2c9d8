#include "door/line/connection_stdio.h"

#include <unistd.h>

#include "door/line/line_choice.h"

// Each terminal's mode is saved once, before any is changed: standard input and output
// on one pty must not have the raw mode of the first saved as the second's (save_mode
// passes over what is not a terminal).
StdioConnection::StdioConnection(int in_fd, int out_fd) : FdConnection(in_fd, out_fd) {
  save_mode(in_fd, in_mode_);
  if (out_fd != in_fd && char_device_of(in_fd) != char_device_of(out_fd))
    save_mode(out_fd, out_mode_);
  for (const SavedMode* s : {&in_mode_, &out_mode_}) make_raw(*s);
}

StdioConnection::~StdioConnection() { restore(); }

void StdioConnection::close() {
  FdConnection::close();
  restore();
}

void StdioConnection::save_mode(int fd, SavedMode& saved) {
  if (!isatty(fd) || tcgetattr(fd, &saved.mode) != 0) return;
  saved.fd = fd;
}

void StdioConnection::make_raw(const SavedMode& saved) {
  if (saved.fd < 0) return;
  termios mode = saved.mode;
  cfmakeraw(&mode);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  tcsetattr(saved.fd, TCSANOW, &mode);
}

void StdioConnection::restore() {
  for (SavedMode* s : {&in_mode_, &out_mode_}) {
    if (s->fd >= 0) tcsetattr(s->fd, TCSANOW, &s->mode);
    s->fd = -1;
  }
}
