// Which line the caller is on, decided from the drop file and the CONNECTION setting.
//
// STDIO (the default): the caller is on standard input and output, unless DOOR32.SYS
// passed a handle that really is a socket, which is then a telnet connection. TTY: the
// serial device of COMn, /dev/ttyS(n-1), for n of 1 to 4. A /dev/ path: that device.
// HOST:PORT: the door connects to the board's port and speaks telnet there when DOOR32.SYS
// says the caller is on telnet (comm type 2), plain bytes otherwise (any other comm type,
// or another drop file): a board that hands over a telnet caller keeps the protocol on
// the port, a board that strips it itself passes the caller's bytes as they are.
#pragma once

#include <sys/types.h>

#include <string>

enum class LineKind { kNone, kStdio, kTelnet, kSerial, kConnect };

struct LineChoice {
  LineKind kind = LineKind::kNone;
  int fd = -1;          // kTelnet: the inherited socket
  std::string device;   // kSerial: the device to open
  std::string address;  // kConnect: the board's HOST:PORT
  bool telnet = false;  // kConnect: telnet on the connection, else plain bytes
};

// The line for the current td and door32_line; kNone in local mode and for a serial
// port number outside 1-4.
LineChoice choose_line();
// The line the settings name, whether or not the drop file has given a caller yet.
LineChoice line_for_setting();

// Splits a CONNECTION or --connect value HOST:PORT (an IPv6 host in brackets, [::1]:2323)
// into its host and port; false unless both are there and the port is 1-65535.
bool split_address(const std::string& address, std::string& host, std::string& port);

// True when `fd` is an open socket.
bool is_socket(int fd);
// The device number of the terminal (or other character device) open on `fd`; 0 for
// anything else, or a closed descriptor.
dev_t char_device_of(int fd);
