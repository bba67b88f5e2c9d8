#include "game/players.h"

#include <strings.h>
#include <unistd.h>

#include <cstdio>

#include "door/door.h"
#include "game/colour_text.h"
#include "game/fail.h"
#include "game/game_files.h"
#include "game/player_list.h"
#include "game/record_store.h"
#include "game/state.h"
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
  // keeps them all: the array grows rather than dropping players at the next save.
  const size_t count = bytes.size() / user_base::kSize;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  for (size_t i = 0; i < count; ++i) store_player_bytes(static_cast<int>(i), data + i * user_base::kSize);
  g.user_cnt = static_cast<int>(count);
}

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
    if (g.cur_user == g.user_cnt) new_user();
    return;
  }
  // The file is created by the first save; here it is enough that it could be.
  std::string dir = game_dir().empty() ? "." : game_dir();
  if (access(dir.c_str(), W_OK) != 0) fatal_file_error("cannot open file\n", dir + ": not writable");
  g.user_cnt = 0;
  g.cur_user = 0;
  new_user();
}

void user_write() {
  std::vector<user_base> out;
  for (int i = 0; i < g.user_cnt; ++i) out.push_back(user_rec(i));
  std::string err;
  if (!write_records(player_file(), out.data(), out.size(), &err))
    fatal_write_error("\nCant open " + player_file(), err);
  sysop_note("\nSaving userbase.dat day is " + std::to_string(g.now_date) + " ");
}

int aliasget(const std::string& alias) {
  for (int i = 0; i < g.user_cnt; ++i) {
    if (aliascmp(alias, alias_of(i)) == 0) {
      putscol(alias, 1, 0);
      putscol(" ~4Is already taken. Please choose another ", 0, 0);
      return 1;
    }
  }
  return 0;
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
  u.status = 0;
  u.hitpt = static_cast<int16_t>(u.level * 30);
  u.fights = g.conf.fights_max;
  u.exchange = 0;
  u.days_off = 0;
  u.days_dead = 0;
  u.cloak = 0;
  u.user_fights = 2;
}

int int_dbase(const std::string& alias, const std::string& gender) {
  user_base& u = cur();
  u = zero_record<user_base>();
  copy_field(u.name, td.TDUserName);
  copy_field(u.alias, alias);
  u.strength = 6;
  u.defence = 6;
  u.user_num = static_cast<int16_t>(g.cur_user);
  u.level = 1;
  copy_field(u.gender, gender);
  u.weapon = 1;
  u.armor = 1;
  u.money = static_cast<uint32_t>(g.conf.start_money);
  u.hitpt = 30;
  u.fights = g.conf.fights_max;
  copy_field(u.role, "~=Page");
  u.user_fights = 2;
  ++g.user_cnt;
  return 0;
}

int u_log() {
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
  putscol("~&Press any key to continue", 2, 0);
  TDGetch();
  return 0;
}
