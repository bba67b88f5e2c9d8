#include "game/world/world.h"

#include <cstdio>
#include <cstdlib>

#include "door/door.h"
#include "game/core/fail.h"
#include "game/core/players.h"
#include "game/core/record_store.h"
#include "game/core/state.h"
#include "game/world/player_merge.h"
#include "records/env.h"
#include "records/field.h"
#include "records/record_file.h"

namespace {

// The money of a table: gold (carried and in the bank) and dollars (carried and in the
// city bank).
struct Money {
  long long gold = 0;
  double dollars = 0;
};
Money money_of(const user_base& u) {
  return {static_cast<long long>(u.money) + u.bank, static_cast<double>(u.currency) + u.citybank};
}
Money money_of(const PlayerTable& t) {
  Money sum;
  for (const user_base& u : t.players) {
    const Money m = money_of(u);
    sum.gold += m.gold;
    sum.dollars += m.dollars;
  }
  return sum;
}

// With ZORV_LEDGER=PATH in the environment, every change of the player file appends to
// PATH, under the lock and right after the rewrite, how much money this node meant to add
// to the world: what its caller's visit gained or spent since the last save, plus what the
// change itself made or took. The stress tests add these up and compare the sum with the
// money the player file holds: a change lost or counted twice shows as a difference.
void ledger(const Money& meant, const std::string& what) {
  const char* const path = std::getenv("ZORV_LEDGER");
  if (path == nullptr || *path == '\0') return;
  char line[160];
  std::snprintf(line, sizeof line, "%lld %.2f %s\n", meant.gold, meant.dollars, what.c_str());
  Env::current().append_file(path, line);
}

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
  // last save stay changes on top of it. A caller not in the file yet keeps his base.
  const int found = table.find(td.TDUserName);
  const user_base base = found >= 0 ? table.players[static_cast<size_t>(found)] : g.own_base;
  load_player_cache(table, merge_own_record(table));
  g.own_base = base;
  return true;
}

bool change_players_held(const std::string& what,
                         const std::function<bool(PlayerTable& table, int own)>& change,
                         PlayerTable& table, int& own, std::string& why) {
  own = -1;
  if (!read_player_table(game_dir(), table, why)) return false;
  const Money visit{money_of(cur()).gold - money_of(g.own_base).gold,
                    money_of(cur()).dollars - money_of(g.own_base).dollars};
  const int merged_own = merge_own_record(table);
  const Money merged = money_of(table);
  if (!change(table, merged_own)) return true;  // nothing to write, the cache stays as it was
  if (!write_player_table(game_dir(), table, why)) return false;
  const Money after = money_of(table);
  ledger({visit.gold + after.gold - merged.gold, visit.dollars + after.dollars - merged.dollars},
         what);
  // The change may have moved the caller's record (a roll-over removes players before him).
  own = table.find(td.TDUserName);
  return true;
}

ChangeResult change_players(const std::string& what,
                            const std::function<bool(PlayerTable& table, int own)>& change) {
  PlayerTable table;
  int own = -1;
  const ChangeResult result = change_shared_files(game_dir(), what, [&](std::string& why) {
    return change_players_held(what, change, table, own, why);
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
