// The game's program-wide state: the configuration, the player and story-line tables,
// the statistics, the player list, the current caller, the random generator and the game
// lock. One struct, reset in one call; its plain types are in game/core/game_types.h.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "game/core/game_types.h"
#include "records/field.h"
#include "records/records.h"

struct GameState {
  config conf = zero_record<config>();

  // Player table (used when ems2 is 0) and the caller's index in it.
  std::vector<user_base> user;
  int user_cnt = 0;
  int cur_user = 0;
  std::string user_tail;  // bytes after the last whole record of userbase.dat, kept
  // While several callers play at once: the caller's record as the player file held it
  // when this node last read or wrote it, so that a save puts on the file only what this
  // node changed since (game/world/player_merge.h). All zero before his first save.
  user_base own_base = zero_record<user_base>();

  // Story-line table (used when ems is 0).
  std::vector<gameitem> game;
  long item_size = 0;

  // Monsters of the caller's level.
  monster mon[13] = {};
  int mon_cnt = 0;
  int monster_fought = -1;  // the index in mon of the monster being fought; -1: no fight

  date_stats ds = zero_record<date_stats>();
  bool ds_loaded = false;  // ds holds the statistics file (so the exit may write it back)
  std::vector<list_row> list;
  int user_max = 0;

  int ansi = 0;
  int now_date = 0;
  std::string all_date;  // "03/07/1996"
  std::string now_time;  // " 9:05pm"
  int sound_on = 0;
  int level_ = 1;
  int user_hp = 30;
  int readmessage = 0;
  std::vector<std::string> kept_notices;  // notices whose append failed, for the exit
  int mail_shown = 0;  // how many of the caller's messages the mail reader has shown
  // With several callers at once: the messages the reader has shown, whole as the file
  // holds them, for the purge to find among the ones other nodes added; and how many
  // messages to him the mail file held when he last looked (-1: not looked yet).
  std::vector<std::string> mail_shown_texts;
  int mail_known = -1;
  // While several callers play at once: the caller's last save at a menu was not made (the
  // game lock was busy, or the player file could not be written); he is told at the prompt.
  bool save_not_made = false;
  LineEditorState editor;
  int void_user = 0;
  // Start-up has read every file the visit needs. Before that, a data file that exists
  // but cannot be read ends the call with nothing written (`leave_files`): the exit
  // handler is in place by then, but a visit that never began has nothing to save.
  bool visit_started = false;
  bool leave_files = false;
  std::string new_knight;
  std::FILE* stream = nullptr;  // the file putfcol writes to
  int ems = 0;                  // story-line table in expanded memory
  int ems2 = 0;                 // player table in expanded memory
  int extra = 0, extra1 = 0;    // the pub's bonuses to weapon and armor power
  // The pub's counts for this run: pitchers, steaks, darts games; the darts scores and
  // the flags that start each side's score anew at its first toss of a game.
  int ale = 0, steak = 0, games = 0;
  int game_ = 0, game_1 = 0, babs_points = 0, your_points = 0;
  std::string ball_buf;

  RecordView<user_base> user_view;  // the player record reached last in et2
  RecordView<gameitem> game_view;   // the story-line record reached last in et1

  unsigned long rand_next = 1;  // the random generator's state (game/core/random.h)
  bool rand_seeded = false;     // false until the visit's first draw seeds the generator
  GameResources resources;

  bool operator==(const GameState&) const = default;
};

extern GameState g;

void reset_game_state();

// Every program-wide state of zorv back to its start: the game, the door layer, the local
// screen (its backend is kept), the exit routines, and the expanded-memory tables over a
// driver with its default free pages. Tests and benchmarks start each visit with it.
void reset_program_state();

// Path of a file in the game directory.
inline std::string game_dir() { return std::string(field_text(g.conf.zorv_path)); }
inline std::string game_path(const std::string& name) { return game_dir() + name; }

// The caller's record and the two tables' records (user_rec, cur, game_rec) are reached
// through the record store, declared beside its code.
#include "game/core/record_store.h"  // IWYU pragma: export
