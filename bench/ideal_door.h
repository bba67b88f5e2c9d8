// The reference a door's speed is measured against on a line: a small program already
// running, the screen made into the bytes the caller gets before the key comes, sent with
// blocking writes. Nothing a door does can beat it on the same line; what it costs is the
// line's own work (the kernel's, the reader's).
#pragma once

#include <sys/types.h>

#include <string>

// The bytes a door sends for a DOS text screen: the text's line ends as LF CR (the door's
// own line end) and, on a telnet line, each 0xFF doubled.
std::string door_wire_bytes(const std::string& dos_text, bool telnet);

class IdealDoor {
 public:
  // Forks the door on `fd`, the door's end of the line (a pty's slave is put in raw mode as
  // the door's standard input and output are; a socket sends without Nagle's delay). For
  // every byte read from `fd` it writes `wire` whole. The caller closes its own `fd`.
  IdealDoor(int fd, std::string wire);
  ~IdealDoor();
  IdealDoor(const IdealDoor&) = delete;
  IdealDoor& operator=(const IdealDoor&) = delete;

 private:
  pid_t pid_ = -1;
};
