// The player editor: every record of userbase.dat, one player at a time, in 21 rows.
//
// The whole file is read when the editor opens, and the players changed are written back,
// atomically, when the sysop leaves with "Quit & save"; a save that fails leaves him in the editor.
// zorv must not run meanwhile: the editor holds the game lock while it is open.
#pragma once

#include <string>

namespace cfg {

// The most players the table (and the game) holds.
constexpr int kMaxPlayers = 99;

// The editor screen (row 8 of the main screen).
void user_cfg();

// Reads the player file into state.user with the reference copies; 1 on success. 0,
// after a message and a key, when the file is missing or holds no player, or holds more
// than kMaxPlayers (the file is then left as it is).
int openfile();

// Writes back the players that were changed, every other byte of the file as it was read
// (nothing at all when none was changed); true when written. When that fails, says so
// (the file and the reason), waits for a key and returns false: the old file is kept and
// state.user still holds the changes.
bool user_write();

// `num` + `amount` with `ch` 73 (Page Up), at most 2,000,000; `num` - `amount` with 81
// (Page Down), at least 0; otherwise `num`. A `num` above 2,000,000 (gold the game allows
// beyond it) stays with Page Up.
long add_sub_long(long amount, long num, int ch);
float add_sub_float(float amount, float num, int ch);

// `code` 1 sets seen_2 to seen_5 of player `i`; 0 puts back seen_2 to seen_4 as read
// from the file and clears seen_5.
void fix_seen(int i, int code);

// The path of the player file.
std::string player_file();

}  // namespace cfg
