// Where the door's messages for the sysop go: never on the caller's line.
//
// The caller's line (standard input and output, the DOOR32 socket or the serial device)
// carries only what is meant for the caller. What the door and the game print "on the
// local console" goes to the local screen; when that screen is not drawn on a terminal
// it is kept in memory and written to standard error as well, unless standard error is
// the caller's line too (a board that starts the door on a pty connects all three).
#pragma once

#include <string_view>

// True when `fd` is the caller's line, or the line the caller is expected on while the
// drop file is being read. Before the door configuration file has been read nothing
// is known of a caller, and no descriptor is his.
bool is_callers_line(int fd);

// True when the local screen is drawn on a terminal (not kept in memory only).
bool local_screen_is_drawn();

// A note for the sysop: shown on the local screen (in memory when headless) and, when
// that is not drawn, written to standard error unless that is the caller's line.
void local_console_note(std::string_view text);

// A line for the board's log: standard error, unless that is the caller's line.
void board_log_line(std::string_view text);

// A start-up error line: the local terminal is given back first; the line goes to
// standard error whenever that is not the caller's line, so the board's log shows it.
void startup_error_line(std::string_view text);
