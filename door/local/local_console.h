// The sysop's local screen and keyboard for this run (ui.backend).
//
// Named by LOCAL_CONSOLE=/dev/pts/N, else in local mode the door's own terminal when
// standard input and output are one, and in remote mode the controlling terminal when it
// is not the caller's line; otherwise the local screen is headless (cells in memory only).
// A backend that is already set when start-up runs (a test's) is kept as it is.
#pragma once

// Opens the local console for the mode the drop file or the logon has fixed; does
// nothing when one is open already. Keeps it until close_local_console.
void open_local_console();

// True when keys can be read from the local console: a terminal, or a backend set from
// outside that has keys waiting.
bool local_console_has_keyboard();

// The descriptor to wait on for local keys, -1 for none. A terminal the door opened that
// has hung up (POLLHUP, POLLERR, POLLNVAL) stays "readable" for ever: it is dropped here,
// and the call goes on with the local screen kept in memory.
int local_console_wait_fd();

// True when the local screen is the one the door opened for itself (a terminal or
// headless), not a backend set from outside.
bool local_console_is_own();

// True when the local screen is a terminal the door opened and draws on.
bool local_console_is_shown();

// True when the door's own local screen has no terminal, so no local key can ever come
// (in local mode: the end of the sysop's input).
bool local_keyboard_gone();

// Gives back a terminal the door opened (its screen cells stay in ui.screen) and clears
// ui.backend if it was that terminal; a backend set from outside is left alone.
void close_local_console();

// Lets the door's local terminal go without a byte or a mode change on it, for a program
// about to end while the sysop's shell runs there; the local screen goes on in memory.
void leave_local_console_to_shell();
