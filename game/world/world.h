// One world for every node of a board: the game's side of several callers at once.
//
// With PLAYERS_AT_ONCE=1 (the default) none of this is used: one copy of the game holds the
// game lock for the whole visit, reads the player file at the start and writes it at the
// exit. With more, the game lock is taken only for one change at a time
// (game/world/shared_change.h), and the player table in memory is a cache of the player
// file:
// - refresh_players() reads the file afresh before other players are shown or chosen;
// - change_players() is every change of the player file: the fresh file, the caller's own
//   record merged in, the change, one atomic rewrite, the cache reloaded from what was
//   written;
// - save_own_record() is the save at every return to a menu.
// The caller's own record belongs to his node: other nodes change only his money (a
// transfer to his bank, the day's interest), and his node merges those in as changes
// (game/world/player_merge.h), so neither side's gold is lost.
#pragma once

#include <functional>
#include <string>

#include "game/world/player_table.h"
#include "game/world/shared_change.h"

// True when several callers may play in this game directory at once (PLAYERS_AT_ONCE > 1).
bool several_at_once();

// Reads the player file afresh into the table: every other player as the file holds him,
// the caller's own record rebased on his file record (what other nodes put in his bank is
// in it now). False when the file could not be read: the table is then as it was, and the
// sysop's log says why.
bool refresh_players();

// One change of the player file: under the game lock the file is read, the caller's own
// record merged in (added when he is new), `change` edits the table (its second argument
// is the caller's index in it) and returns false to leave the file as it is; then the file
// is rewritten and the cache and the caller's index reloaded from it. `what` names the
// change for the sysop's log. Nothing changes in the file or the cache unless it is done.
ChangeResult change_players(const std::string& what,
                            const std::function<bool(PlayerTable& table, int own)>& change);

// The body of change_players for a caller who holds the game lock already (a transaction
// that changes the player file beside other files): `table` is what was written and `own`
// the caller's index in it, or -1 when `change` left the file as it was. False with `why`
// when the file could not be read or written. The cache is not touched: load_player_cache
// it once the lock is let go.
bool change_players_held(const std::string& what,
                         const std::function<bool(PlayerTable& table, int own)>& change,
                         PlayerTable& table, int& own, std::string& why);

// The caller's record written when it changed since the last write (every return to a
// menu, and the exit). True when it is saved (or there was nothing to save).
bool save_own_record();

// Puts the table into the cache (the expanded-memory table or the arrays) and sets
// g.cur_user to `own`; the caller's record becomes the base of his next save.
void load_player_cache(const PlayerTable& table, int own);
