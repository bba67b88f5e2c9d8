// Opening the caller's line chosen by choose_line, and the settings only a serial device
// the door opened itself takes.
#pragma once

#include <memory>

#include "door/line/connection.h"
#include "door/line/line_choice.h"

// The connection for `line`; null for kNone or a device that cannot be opened (the
// caller then has no carrier, and the first key wait ends the visit). A board's port that
// cannot be reached (kConnect) ends start-up with its message.
std::unique_ptr<Connection> open_line(const LineChoice& line);

// Sets the speed of a serial device; other connections ignore it.
void set_line_speed(Connection* c, long rate);
// Sets data bits 5-8, parity 0 none / 1 even / 2 odd and stop bits 1-2 of a serial
// device; values outside these leave the format as it is.
void set_line_format(Connection* c, int databits, int parity, int stopbits);
