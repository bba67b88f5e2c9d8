// Where the door's messages for the sysop go: never on the caller's line.
//
// The caller's line (standard input and output, the DOOR32 socket or the serial device)
// carries only what is meant for the caller. What the door and the game print "on the
// local console" goes to the local screen; when that screen is not drawn on a terminal
// it is kept in memory and written to standard error as well, unless standard error is
// the caller's line too (a board that starts the door on a pty connects all three), and to
// a LOCAL_CONSOLE terminal the door is not drawing on. Everything is also appended to the
// sysop's log file (sysop_log.h), which a sysop who never saw any screen can read.
#pragma once

#include <string_view>

// True when `fd` is the caller's line, or the line the caller is expected on while the
// drop file is being read. Before the door configuration file has been read nothing
// is known of a caller, and no descriptor is his.
bool is_callers_line(int fd);

// True when the local screen is drawn on a terminal (not kept in memory only).
bool local_screen_is_drawn();

// A note for the sysop: shown on the local screen (in memory when headless); when that is
// not drawn, also written to standard error unless that is the caller's line, and to the
// LOCAL_CONSOLE terminal when one is set. Always logged (sysop_log.h).
void local_console_note(std::string_view text);

// A line for the board's log: standard error unless that is the caller's line; the local
// screen when it is drawn, else the LOCAL_CONSOLE terminal when one is set; the sysop's
// log file.
void board_log_line(std::string_view text);

// Standard error only, unless that is the caller's line.
void board_error_output(std::string_view text);

// A start-up error line: the local terminal is given back first; then the line goes where
// board_log_line sends it, so the LOCAL_CONSOLE terminal shows it after the door's screen.
void startup_error_line(std::string_view text);
