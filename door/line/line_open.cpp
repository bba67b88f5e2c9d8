#include "door/line/line_open.h"

#include <cstdio>

#include "door/line/connect_back.h"
#include "door/line/connection_serial.h"
#include "door/line/connection_stdio.h"
#include "door/line/connection_telnet.h"
#include "door/local/sysop_notes.h"
#include "door/startup/startup_error.h"

std::unique_ptr<Connection> open_line(const LineChoice& line) {
  switch (line.kind) {
    case LineKind::kStdio: return std::make_unique<StdioConnection>(0, 1);
    case LineKind::kTelnet: return std::make_unique<TelnetConnection>(line.fd);
    case LineKind::kSerial: {
      std::string err;
      std::unique_ptr<SerialConnection> serial = SerialConnection::open(line.device, err);
      // The caller then has no carrier; the sysop finds the reason in the board's log.
      if (!serial) board_log_line("zorv: " + err + "\n");
      return serial;
    }
    case LineKind::kConnect: {
      // The board's port is there only for this call: not reaching it is a start-up
      // failure, told before anything is sent, not a visit without a caller.
      std::string err;
      std::unique_ptr<Connection> line_back = connect_back(line, err);
      if (!line_back)
        startup_fail(std::string(1, kMark) + " ERROR: Unable to connect to the board at " +
                     line.address + ": " + err + "!\a\a\n");
      return line_back;
    }
    case LineKind::kNone: break;
  }
  return nullptr;
}

void set_line_speed(Connection* c, long rate) {
  if (auto* serial = dynamic_cast<SerialConnection*>(c)) serial->set_speed(rate);
}

void set_line_format(Connection* c, int databits, int parity, int stopbits) {
  if (auto* serial = dynamic_cast<SerialConnection*>(c))
    serial->set_format(databits, parity, stopbits);
}
