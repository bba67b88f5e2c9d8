// The sysop's log file: every start-up error and every note for the sysop, one line each.
//
// A board that starts the door on a pty shows the sysop nothing of what the door says on
// standard error, and a sysop who was not at his screen saw nothing either: the log keeps
// why a call ended. Each line holds the local time, the node and the caller as far as they
// are known ("node -" and "[-]" before the drop file has given them), and the message in
// UTF-8 without its bells. LOG=PATH in the door configuration file moves it, LOG=NONE stops
// it; the default is zorv.log in the game directory (the door's current directory).
//
// Each line is appended in one write, so the lines of two nodes never mix. A log that
// cannot be written never stops the call: the first failure is said once on standard
// error (unless that is the caller's line), and the call goes on.
#pragma once

#include <string>
#include <string_view>

// The log's name when the door configuration file does not say: in the game directory.
inline constexpr const char* kDefaultLog = "zorv.log";

// From now on messages are logged (the door's start-up calls this first, before the door
// configuration file is read). Until then, as in the tests of single operations and in
// zorv --check, nothing is written.
void start_sysop_log();

// The file the log goes to; empty when nothing is logged (not started, or LOG=NONE).
std::string sysop_log_path();

// Appends one line per non-empty line of `text` (code page 437, as the door writes it).
void sysop_log(std::string_view text);
