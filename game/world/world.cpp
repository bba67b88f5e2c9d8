#include "game/world/world.h"

#include "door/door.h"
#include "game/core/fail.h"
#include "game/core/players.h"
#include "game/core/record_store.h"
#include "game/core/state.h"
#include "game/world/player_merge.h"
#include "records/field.h"
#include "records/record_file.h"

namespace {

// The caller's record put into `table`: merged onto his file record, or added when the file
// has none (he registered on this visit, or his record went while he played). His index.
int merge_own_record(PlayerTable& table) {
  const user_base mine = cur();
  int own = table.find(td.TDUserName);
  if (own < 0) {
    table.players.push_back(mine);
    return static_cast<int>(table.players.size()) - 1;
  }
  merge_player(table.players[static_cast<size_t>(own)], g.own_base, mine);
  return own;
}

}  // namespace

bool several_at_once() { return td.players_at_once > 1; }

void load_player_cache(const PlayerTable& table, int own) {
  user_read(encode_records(table.players.data(), table.players.size()) + table.tail);
  g.cur_user = own;
  g.own_base = table.players[static_cast<size_t>(own)];
}

bool refresh_players() {
  PlayerTable table;
  std::string why;
  if (!read_player_table(game_dir(), table, why)) {
    sysop_note("zorv: the player file could not be read again: " + why);
    return false;
  }
  // Rebased, not written: the file record is the new base, the caller's changes since the
  // last save stay changes on top of it.
  const user_base mine = cur();
  int own = table.find(td.TDUserName);
  if (own < 0) {
    table.players.push_back(mine);
    own = static_cast<int>(table.players.size()) - 1;
    user_read(encode_records(table.players.data(), table.players.size()) + table.tail);
    g.cur_user = own;
    return true;
  }
  const user_base file = table.players[static_cast<size_t>(own)];
  merge_player(table.players[static_cast<size_t>(own)], g.own_base, mine);
  user_read(encode_records(table.players.data(), table.players.size()) + table.tail);
  g.cur_user = own;
  g.own_base = file;
  return true;
}

ChangeResult change_players(const std::string& what,
                            const std::function<bool(PlayerTable& table, int own)>& change) {
  PlayerTable table;
  int own = -1;
  const ChangeResult result = change_shared_files(game_dir(), what, [&](std::string& why) {
    if (!read_player_table(game_dir(), table, why)) return false;
    own = merge_own_record(table);
    if (!change(table, own)) {
      own = -1;  // nothing to write, and the cache stays as it was
      return true;
    }
    return write_player_table(game_dir(), table, why);
  });
  if (result == ChangeResult::done && own >= 0) load_player_cache(table, own);
  return result;
}

bool save_own_record() {
  // Nothing changed since the last save, and the record is in the file: no write.
  if (cur() == g.own_base && field_text(g.own_base.name)[0] != '\0') return true;
  return change_players("saving the player", [](PlayerTable&, int) { return true; }) ==
         ChangeResult::done;
}
