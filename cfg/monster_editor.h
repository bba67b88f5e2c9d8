// The monster editor: the twelve monsters of one level file, level_NN.dat in the game
// directory, where zorv reads them.
//
// The file is rewritten atomically when the sysop leaves; a save that fails leaves him in
// the editor with his edits. zorv must not run meanwhile:
// the editor holds the game lock while it is open.
#pragma once

namespace cfg {

// The most monsters a level file holds.
constexpr int kMonsters = 12;

// The editor for the level state.level_ (row 11 of the main screen). It pages through the
// monsters the file holds, changes only those the sysop edits, and adds one after the last
// with Insert.
void mon_cfg();

// Reads the level file into state.mon and sets state.mon_cnt: 0 when read, 1 when there
// is none (the table is left as it was), 2 when it is there but cannot be read or holds
// more than kMonsters records, and is refused (after a message and a key; the table is
// left as it was).
int Read_dat();

// Writes the level file from state.mon: its state.mon_cnt monsters (those read and those
// added with Insert); all twelve for a file that did not exist. 0 when written; 1, after a
// message and a key, when it cannot be: the old file is kept, and state.mon the edits.
int Write_dat();

// Sets the label of monster `i` to "monster " and its number.
void int_mname(int i);

}  // namespace cfg
