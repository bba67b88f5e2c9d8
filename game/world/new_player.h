// A caller who registered on this visit, added to the player file while several callers
// play at once.
//
// The registration questions run without the game lock; the new record is added in one
// change of the player file. Under the lock the table is checked again: a node that
// registered the same alias meanwhile wins, and this caller is asked for another alias;
// a table that filled up meanwhile refuses him as a full table does at the start.
#pragma once

// Adds the record g.cur_user (filled by the registration) to the player file, asking for
// another alias as long as the one chosen is taken. Ends the program (exit code 1,
// nothing written) when the table is full or the lock is not had in time.
void add_new_player();
