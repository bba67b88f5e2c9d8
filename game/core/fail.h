// How the game gives up, and where each kind of message goes.
//
// Every fatal end of a feature goes through one of these helpers, so that the caller, the
// sysop and the board's log each get what is theirs and nothing else:
//
// | helper             | the message goes to                       | then            | exit |
// |--------------------|-------------------------------------------|-----------------|------|
// | fatal_error        | the caller                                | a pause (ms)    | 1    |
// | fatal_file_error   | the caller; the path and reason: stderr   | a pause (ms)    | 1    |
// | fatal_write_error  | the caller; the reason: standard error    | one key         | 1    |
// | fatal_then_pause   | the caller; the reason (if any): stderr   | the standard    | 1    |
// |                    |                                           | "Press any key" |      |
// | fatal_local        | the sysop's console only (sysop_note)     | a pause (ms)    | 1    |
// | fatal_startup_error| the sysop (a start-up error); the caller: | goes on to the  | 1    |
// |                    | the game cannot be played now             | end             |      |
// | sysop_note         | the sysop's console only (see below)      | goes on         | -    |
// | sysop_error        | standard error (the board's log)          | goes on         | -    |
//
// Expanded-memory failures keep their own report ("\nTerminated: ", ems/emssubr.h), which
// goes where board_log_line sends it (door/local/sysop_notes.h). Everything that goes to
// standard error here goes there only when that is not the caller's line, and is also
// appended to the sysop's log file (door/local/sysop_log.h). Once the exit handler is installed,
// ending with exit code 1 still runs it, so the player is saved; before that nothing is written.
#pragma once

#include <string_view>

// Shows `message` to the caller as it is (never as a format), waits `pause_ms`
// milliseconds (0: none) and ends the program with exit code 1.
[[noreturn]] void fatal_error(std::string_view message, int pause_ms = 0);

// A game file that cannot be opened or read: `message` to the caller, `why` (the path and
// the system's reason) on standard error for the sysop, a pause, exit code 1.
[[noreturn]] void fatal_file_error(std::string_view message, std::string_view why,
                                   int pause_ms = 0);

// A file that cannot be rewritten (the player file, the statistics): `message` to the
// caller, `why` on standard error, then one key so the caller reads it, exit code 1.
[[noreturn]] void fatal_write_error(std::string_view message, std::string_view why);

// `message` to the caller, `why` (when not empty) on standard error, then the standard
// pause ("~&Press any key to continue" after two line breaks, one key), exit code 1.
[[noreturn]] void fatal_then_pause(std::string_view message, std::string_view why = {});

// A failure only the sysop can mend (configuration, installation, lock file): `message`
// on the sysop's console, never to the caller; a pause, exit code 1.
[[noreturn]] void fatal_local(std::string_view message, int pause_ms = 0);

// A start-up failure found once the caller is on the line (the game lock cannot be opened,
// a player file the table cannot take): `line` goes where every start-up error goes (the
// local console, standard error unless that is the caller's line, the sysop's log), and
// the caller is told only that the game cannot be played now; exit code 1.
[[noreturn]] void fatal_startup_error(std::string_view line);

// A note for the sysop's console, never for the caller (what the game printed on its
// standard output under DOS: loaders, expanded memory, saving): on the local screen, and
// when that is not drawn on a terminal also on standard error unless that is the caller's
// line (door/local/sysop_notes.h). The program goes on.
void sysop_note(std::string_view message);

// A line for the board's log on standard error (a newline is added); the program goes on.
void sysop_error(std::string_view message);
