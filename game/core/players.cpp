#include "game/core/players.h"

#include <strings.h>
#include <unistd.h>

#include <cstdio>

#include "door/door.h"
#include "game/core/colour_text.h"
#include "game/core/fail.h"
#include "game/core/game_files.h"
#include "game/core/player_list.h"
#include "game/core/player_status.h"
#include "game/core/record_store.h"
#include "game/core/registration.h"
#include "game/core/state.h"
#include "game/daily/shared_day.h"
#include "game/world/new_player.h"
#include "game/world/who_is_on.h"
#include "game/world/world.h"
#include "records/field.h"
#include "records/record_file.h"

namespace {
std::string player_file() { return game_path("userbase.dat"); }
}  // namespace

bool same_player_name(std::string_view stored, const std::string& name) {
  // The record keeps the first 24 characters of the board's name: compare those.
  const std::string kept = name.substr(0, sizeof(user_base::name) - 1);
  return stored.size() == kept.size() && strncasecmp(stored.data(), kept.data(), kept.size()) == 0;
}

int find_player(const std::string& name) {
  for (int i = 0; i < g.user_cnt; ++i)
    if (same_player_name(field_text(user_rec(i).name), name)) return i;
  return g.user_cnt;
}

void user_read(const std::string& bytes) {
  // A file with more players than the table was made for (the sysop lowered the limit)
  // keeps them all: the array grows rather than dropping players at the next save. The
  // expanded-memory table cannot grow: such a file ends the start-up, and the sysop is
  // told why, before anything is loaded or written.
  const size_t count = bytes.size() / user_base::kSize;
  const int room = player_table_room();
  if (room > 0 && count > static_cast<size_t>(room))
    fatal_startup_error("\376 ERROR: " + player_file() + " holds " + std::to_string(count) +
                        " players, more than the " + std::to_string(room) +
                        " the player table takes!\a\a\n");
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  for (size_t i = 0; i < count; ++i)
    store_player_bytes(static_cast<int>(i), data + i * user_base::kSize);
  g.user_cnt = static_cast<int>(count);
  g.user_tail = partial_record<user_base>(bytes);
}

namespace {

// While several callers play at once the caller's record is his node's, and the player file
// the world's: a record read is the base of his saves, a new one is added under the lock.
void after_the_player_is_known(bool registered) {
  if (!several_at_once()) return;
  if (registered)
    add_new_player();
  else
    g.own_base = cur();
}

}  // namespace

void openfile() {
  if (!g.ems2)
    g.user.assign(static_cast<size_t>(g.conf.max_users > 0 ? g.conf.max_users : 0),
                  zero_record<user_base>());
  std::string bytes;
  // Only a player file that does not exist means "no players yet": one that cannot be
  // read ends the start-up before anything could overwrite it.
  if (read_game_file(player_file(), bytes, "cannot open file\n")) {
    user_read(bytes);
    g.cur_user = find_player(td.TDUserName);
    const bool registers = g.cur_user == g.user_cnt;
    if (registers) new_user();
    after_the_player_is_known(registers);
    return;
  }
  // The file is created by the first save; here it is enough that it could be.
  std::string dir = game_dir().empty() ? "." : game_dir();
  if (access(dir.c_str(), W_OK) != 0)
    fatal_file_error("cannot open file\n", dir + ": not writable");
  g.user_cnt = 0;
  g.cur_user = 0;
  g.user_tail.clear();
  new_user();
  after_the_player_is_known(true);
}

void user_write() {
  std::vector<user_base> out;
  for (int i = 0; i < g.user_cnt; ++i) out.push_back(user_rec(i));
  std::string err;
  if (!write_file_atomic(player_file(), encode_records(out.data(), out.size()) + g.user_tail, &err))
    fatal_write_error("\nCant open " + player_file(), err);
  sysop_note("\nSaving userbase.dat day is " + std::to_string(g.now_date) + " ");
}

int del_user(int i) {
  for (int k = i; k < g.user_cnt - 1; ++k) {
    user_base next = user_rec(k + 1);
    next.user_num = static_cast<int16_t>(k);
    user_rec(k) = next;
  }
  --g.user_cnt;
  return 0;
}

void reset_user() {
  user_base& u = cur();
  set_status(u, PlayerStatus::alive);
  u.hitpt = static_cast<int16_t>(u.level * 30);
  u.fights = g.conf.fights_max;
  u.exchange = 0;
  u.days_off = 0;
  u.days_dead = 0;
  u.cloak = 0;
  u.user_fights = 2;
}

int u_log() {
  // The log's rows are the players' indices: players who registered on other nodes since
  // this table was read have rows past its end.
  if (several_at_once()) {
    refresh_players();
    refresh_stats();
  }
  TDClrScr();
  int shown = 0;
  for (int j = 0; j < g.user_cnt && j < date_stats::kLogRows; ++j) {
    std::string row(field_text(g.ds.user_log[j]));
    if (row.empty()) continue;
    putscol(row, 1, 0);
    if (++shown > 19) {
      TDPrintf("\n\n<More>");
      shown = 0;
      TDGetch();
    }
  }
  // With several callers at once, who is playing now and where, from the node registry.
  if (several_at_once()) {
    putscol("~&Playing now:", 2, 0);
    for (const std::string& line : who_is_on_lines()) putscol(line, 1, 0);
  }
  putscol("~&Press any key to continue", 2, 0);
  TDGetch();
  return 0;
}
