// The talk wall zorvtalk.txt: short remarks, one per line, the oldest first. Players read
// it and add to it in the pub; other events append their own lines. Every reading of a
// wall longer than 26 lines drops its oldest line, so it stays near 27.
#pragma once

#include <string>

inline constexpr const char* kTalkFile = "zorvtalk.txt";

// Appends `string` (a whole line with its "\n", written as it is, never as a format) to
// the wall, creating it when missing; with several callers at once under the game lock (a
// line that waits longer than the lock allows is left out, as the sysop's log says).
// Returns 1.
int write_talk(const std::string& string);

// Shows the wall (a pause every 10 lines), trims it, and offers to add a remark.
int read_talk();

// Asks for a remark of at most 49 characters and appends "<alias> says \"<remark>\"".
int add_talk();

// Rewrites the wall without its first (oldest) line, atomically. With several callers at
// once it is one change under the game lock that reads the wall as it is now and trims it
// only while it is still longer than 26 lines (trim_wall).
int del_line();

// The trim as one change of the shared files, for a caller that holds the game lock: the
// oldest line dropped when the wall has more than 26. False with `why` when the wall
// could not be read or rewritten (it is then as it was).
bool trim_wall(std::string& why);
