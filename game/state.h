// The game's program-wide state: the configuration, the player and story-line tables,
// the statistics, the player list and the current caller. One struct, reset in one call.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "records/field.h"
#include "records/records.h"

struct GameState {
  config conf = zero_record<config>();

  // Player table (used when ems2 is 0) and the caller's index in it.
  std::vector<user_base> user;
  int user_cnt = 0;
  int cur_user = 0;

  // Story-line table (used when ems is 0).
  std::vector<gameitem> game;
  long item_size = 0;

  // Monsters of the caller's level.
  monster mon[13] = {};
  int mon_cnt = 0;

  date_stats ds = zero_record<date_stats>();
  std::vector<list_user> list;
  int user_max = 0;

  int ansi = 0;
  int now_date = 0;
  std::string all_date;  // "03/07/1996"
  std::string now_time;  // " 9:05pm"
  int sound_on = 0;
  int level_ = 1;
  int user_hp = 30;
  int readmessage = 0;
  int void_user = 0;
  std::string new_knight;
  std::FILE* stream = nullptr;  // the file putfcol writes to
  int ems = 0;                  // story-line table in expanded memory
  int ems2 = 0;                 // player table in expanded memory
  int extra = 0, extra1 = 0;    // the pub's bonuses to weapon and armor power
  std::string ball_buf;
};

extern GameState g;

void reset_game_state();

// The record of player index i, taken anew before every use (a reference stays valid
// only until another record of the table is reached).
user_base& user_rec(int i);
// The caller's record.
inline user_base& cur() { return user_rec(g.cur_user); }

// Path of a file in the game directory.
inline std::string game_dir() { return std::string(field_text(g.conf.zorv_path)); }
inline std::string game_path(const std::string& name) { return game_dir() + name; }
