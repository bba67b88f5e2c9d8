// The serial operations of the door, carried out on the caller's connection.
//
// The connection is chosen once at TDCommOpen (line_choice.h): a line the board hands
// over (standard input and output, or a telnet socket) plays the part of a FOSSIL driver;
// a serial device the door opens itself plays the part of the UART (comm_uart.h; which
// line that is, is settled at TDCommOpen, not looked up for every byte). A connection that
// a test has put in td.connection before start-up is used as it is.
#include "door/line/comm.h"

#include <cstring>
#include <memory>
#include <string>

#include "door/exit.h"
#include "door/line/comm_uart.h"
#include "door/line/connection.h"
#include "door/line/connection_serial.h"
#include "door/line/line_choice.h"
#include "door/line/line_open.h"
#include "door/state.h"

namespace {

bool door_opens_device() {
  const std::string& s = td.connection_setting;
  return s == "TTY" || s.rfind("/dev/", 0) == 0;
}

}  // namespace

int TDDetectFOSSIL() {
  td.TDFOSSIL = door_opens_device() ? 0 : 1;
  return td.TDFOSSIL;
}

// The port number only names a serial device (COMn); which line is opened, if any, is
// choose_line's decision. A connection already in place counts as open.
void TDCommOpen(int) {
  if (td.connection) return;
  td.resources.connection = open_line(choose_line());
  td.connection = td.resources.connection.get();
  td.serial = dynamic_cast<SerialConnection*>(td.connection);
}

void TDCommClose() {
  if (!td.connection) return;
  td.connection->flush();
  td.connection->close();
}

void TDCommSetBaudRate(long rate) {
  if (rate != 0) set_line_speed(td.connection, rate);
}

void TDCommSetDataFormat(int databits, int parity, int stopbits) {
  if (!td.TDFOSSIL) set_line_format(td.connection, databits, parity, stopbits);
}

void TDCommSetPort(long rate, int databits, int parity, int stopbits) {
  if (!td.connection) return;
  TDCommSetBaudRate(rate);
  TDCommSetDataFormat(databits, parity, stopbits);
}

int TDCommKeyPressed() {
  if (!remote_mode() || !td.connection) return 0;
  return td.connection->char_waiting() ? 1 : 0;
}

int TDCommGetch() {
  if (!remote_mode()) return 0;
  if (!td.TDFOSSIL && serial_line()) return TDCommGetch8250();
  if (!td.connection) return -1;
  return td.connection->get_char();
}

void TDCommPutch(int c) {
  if (!remote_mode() || !td.connection) return;
  if (!td.TDFOSSIL && serial_line()) return TDCommPutch8250(c);
  char ch = static_cast<char>(c);
  td.connection->write(&ch, 1);
}

void TDCommWrite(const char* s, size_t n) {
  if (!remote_mode() || !td.connection) return;
  static std::string wire;
  make_line_ends(s, n, wire);
  td.connection->write(wire.data(), wire.size());
}

// Each line feed goes out as line feed + carriage return, as TDPutch sends it. The
// stretches between line feeds are copied whole into one buffer, handed over at once.
void make_line_ends(const char* s, size_t n, std::string& wire) {
  wire.clear();
  const char* end = s + n;
  while (s < end) {
    const char* lf = static_cast<const char*>(std::memchr(s, '\n', static_cast<size_t>(end - s)));
    if (!lf) {
      wire.append(s, static_cast<size_t>(end - s));
      break;
    }
    wire.append(s, static_cast<size_t>(lf - s));
    wire.append("\n\r", 2);
    s = lf + 1;
  }
}

void TDCommWriteMade(const char* s, size_t n) {
  if (remote_mode() && td.connection) td.connection->write(s, n);
}

void TDCommPuts(const char* s) {
  if (remote_mode() && td.connection) td.connection->write(s, std::strlen(s));
}

int TDCommIsCarrier() {
  if (!remote_mode()) return 1;
  if (hangup_signalled) return 0;
  return td.connection && td.connection->carrier() ? 1 : 0;
}

void TDCommFlush() {
  if (td.connection) td.connection->flush();
}
