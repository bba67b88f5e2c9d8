// The line of a board that offers the door a port to connect to (CONNECTION=HOST:PORT or
// --connect HOST:PORT): the door connects at start-up and owns the socket until it ends.
#pragma once

#include <memory>
#include <string>

#include "door/line/connection.h"
#include "door/line/line_choice.h"

// How long the door tries to reach the board's port before giving up.
constexpr int kConnectWaitMs = 10000;

// Connects to `line.address` and returns the caller's line on it: telnet when
// `line.telnet`, plain bytes otherwise. Null with `error` set when the address cannot be
// resolved or no connection is made.
std::unique_ptr<Connection> connect_back(const LineChoice& line, std::string& error);
