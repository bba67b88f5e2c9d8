/*
 * Puts the caller's new record into the shared player file, trying again until its alias clashes
 * with no other record. Each attempt does its checks inside one change_players callback and passes
 * the verdict out through an Outcome. After a refusal the cache is reloaded from the file, and the
 * registration is filled in again under a newly asked alias.
 */
#include "game/world/new_player.h"

#include "door/door.h"
#include "game/core/colour_text.h"
#include "game/core/fail.h"
#include "game/core/player_list.h"
#include "game/core/players.h"
#include "game/core/record_store.h"
#include "game/core/registration.h"
#include "game/core/state.h"
#include "game/world/world.h"
#include "records/field.h"
#include "records/record_file.h"

namespace {

enum class Outcome { added, alias_taken, table_full };

Outcome try_to_add() {
  Outcome outcome = Outcome::added;
  const ChangeResult result =
      change_players("registering a player", [&](PlayerTable& table, int own) {
        // The table already counts the new record here: with max_users 99, a size of 99 still
        // passes and 100 is refused.
        if (static_cast<int>(table.players.size()) > g.conf.max_users) {
          outcome = Outcome::table_full;
          return false;
        }
        user_base& mine = table.players[static_cast<size_t>(own)];
        for (size_t i = 0; i < table.players.size(); ++i) {
          // The caller's own record is in the table too and would otherwise match itself.
          if (static_cast<int>(i) == own) continue;
          if (aliascmp(alias_of(table.players[i]), alias_of(mine)) == 0) {
            outcome = Outcome::alias_taken;
            return false;
          }
        }
        mine.user_num = static_cast<int16_t>(own);
        return true;
      });
  // The outcome starts as added, so it may be trusted only once the change is known to be done.
  if (result != ChangeResult::done) {
    g.void_user = 1;
    fatal_error(
        "\n\nZorv is busy right now: your player could not be saved.\nPlease come back in a few minutes.\n",
        3000);
  }
  return outcome;
}

// The player file as it is now in the cache, without the caller's new record: he is
// about to fill it again.
void reload_without_the_new_player() {
  PlayerTable table;
  std::string why;
  if (!read_player_table(game_dir(), table, why)) {
    g.void_user = 1;
    fatal_error("\n\nThe player file could not be read: " + why + "\n", 3000);
  }
  user_read(encode_records(table.players.data(), table.players.size()) + table.tail);
  // One past the last loaded index: with 40 players, 0 to 39 are taken and the caller gets 40.
  g.cur_user = g.user_cnt;
}

}  // namespace

void add_new_player() {
  for (;;) {
    const Outcome outcome = try_to_add();
    if (outcome == Outcome::added) return;
    // Copied before the reload, which replaces the cached records that cur() reads from.
    const std::string gender(field_text(cur().gender));
    const std::string alias = alias_of(cur());
    reload_without_the_new_player();
    if (outcome == Outcome::table_full) refuse_full_table();
    putscol(alias, 1, 0);
    putscol(" ~4was taken on another node just now. Please choose another ", 0, 0);
    int_dbase(ask_alias(), gender);
  }
}
