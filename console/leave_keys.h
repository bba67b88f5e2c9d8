// Ctrl-C and Ctrl-\ in the sysop tools: the keys a sysop presses to get out.
//
// zorvcfg and questry run the terminal raw, so these keys raise no SIGINT or SIGQUIT: they
// come as the key codes 3 and 28, like any other key. Both tools take them, at every key
// wait, as "leave without saving": at once when nothing is unsaved, otherwise after a Y to
// the question that confirm_leaving asks on the bottom row.
#pragma once

namespace console {

constexpr int kCtrlC = 3, kCtrlBackslash = 28;

// True for Ctrl-C and Ctrl-\ (a code that is no scan code after a 0).
constexpr bool is_leave_key(int code) { return code == kCtrlC || code == kCtrlBackslash; }

// The question asked before unsaved changes are left behind.
inline constexpr const char* kLeaveQuestion =
    "There are changes that are not saved. Leave without saving? (Y/N)";

// Asks kLeaveQuestion on row 25 over whatever the screen shows, reads one key with
// `read_key` (conio's getch after the tool's own wait), then puts the screen, the window,
// the colour and the cursor back as they were. True when the answer is Y (either case).
bool confirm_leaving(int (*read_key)());

}  // namespace console
