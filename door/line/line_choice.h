// Which line the caller is on, decided from the drop file and the CONNECTION setting.
//
// STDIO (the default): the caller is on standard input and output, unless DOOR32.SYS
// passed a handle that really is a socket, which is then a telnet connection. TTY: the
// serial device of COMn, /dev/ttyS(n-1), for n of 1 to 4. A /dev/ path: that device.
#pragma once

#include <sys/types.h>

#include <string>

enum class LineKind { kNone, kStdio, kTelnet, kSerial };

struct LineChoice {
  LineKind kind = LineKind::kNone;
  int fd = -1;         // kTelnet: the inherited socket
  std::string device;  // kSerial: the device to open
};

// The line for the current td and door32_line; kNone in local mode and for a serial
// port number outside 1-4.
LineChoice choose_line();
// The line the settings name, whether or not the drop file has given a caller yet.
LineChoice line_for_setting();

// True when `fd` is an open socket.
bool is_socket(int fd);
// The device number of the terminal (or other character device) open on `fd`; 0 for
// anything else, or a closed descriptor.
dev_t char_device_of(int fd);
