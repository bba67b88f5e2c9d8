// Where the player table and the story-line table live: in expanded memory when a driver
// is there and a table can be set up, else in ordinary arrays.
//
// The elements of the expanded-memory tables hold the records' file bytes (476 and 1167
// bytes), so the page geometry is that of the files: 34 players and 14 story-line records
// per 16 KB page. user_rec() and game_rec() decode the element they reach
// into a view of one record per table and, for a player, encode the view back into its
// element before another player is reached.
#pragma once

#include <string>

#include "game/core/state.h"
#include "records/field.h"

// The record of player index i: element i + 1 of et2 when g.ems2 is set, else g.user[i].
// Take it anew before every use: with expanded memory the reference stays valid only
// until another player record is reached; keep a copy when two players are needed.
// `i` runs from 0 to g.user_cnt (the record being registered); the Debug build stops the
// program at any other index, the release build takes player 0 for a negative one.
user_base& user_rec(int i);
// The caller's record.
inline user_base& cur() { return user_rec(g.cur_user); }
// A player's alias, from its fixed-size field.
inline std::string alias_of(const user_base& u) { return std::string(field_text(u.alias)); }
inline std::string alias_of(int i) { return alias_of(user_rec(i)); }

// Story-line record k: element k + 1 of et1 when g.ems is set, else g.game[k]. The same
// rule holds: valid until another story-line record is reached.
const gameitem& game_rec(int k);

// Sets g.ems and g.ems2 from the driver and the two tables, with the local console's
// messages, and arranges that every later end releases the tables. Runs after the
// opening screen and before the player file is read.
void open_record_stores();

// Releases both tables and the arrays (the last step of the exit handler); a table that
// is not open is left alone, so it may be called more than once.
void release_record_stores();

// How many players the player table takes: the elements of the expanded-memory table
// (the player limit rounded up to whole pages), or 0 when the table is an array that grows.
int player_table_room();

// Copies the file bytes of one record into element `index` + 1 of the player table (or
// the array) and of the story-line table, for the loaders. A failed map reports
// "Etmap failed for %d" and ends the program with exit code 1.
void store_player_bytes(int index, const unsigned char* bytes);
void store_story_bytes(int index, const unsigned char* bytes);
