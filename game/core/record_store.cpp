#include "game/core/record_store.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "door/door.h"
#include "door/local/sysop_notes.h"
#include "ems/emssubr.h"
#include "game/core/fail.h"
#include "game/core/state.h"

namespace {

// Element `index` + 1 of `table`, or the end of the program when it cannot be reached;
// the report names the player's index, or the story-line table's element number.
uint8_t* element(etbl& table, int index) {
  uint8_t* p = etmap(table, index + 1);
  if (p == nullptr) {
    err("Etmap failed for %d", &table == &et1 ? index + 1 : index);
    end_program(1);
  }
  return p;
}

// Writes the player shown in the view back into its element.
void put_back_player() {
  RecordView<user_base>& view = g.user_view;
  if (view.index < 0) return;
  const int index = view.index;
  view.index = -1;  // a failure below must not come back here
  encode(*view.record, element(et2, index));
  view.index = index;
}

user_base& ems_player(int i) {
  RecordView<user_base>& view = g.user_view;
  if (view.index == i) return *view.record;
  put_back_player();
  view.index = -1;
  decode(element(et2, i), view.replace());
  view.index = i;
  return *view.record;
}

const gameitem& ems_story(int k) {
  RecordView<gameitem>& view = g.game_view;
  if (view.index != k) {
    view.index = -1;
    decode(element(et1, k), view.replace());
    view.index = k;
  }
  return *view.record;
}

// The player table's slot `i`, whatever g.user_cnt says (the loader fills slots before
// it counts them).
user_base& player_slot(int i) {
  if (g.ems2) return ems_player(i);
  if (static_cast<size_t>(i) >= g.user.size())
    g.user.resize(static_cast<size_t>(i) + 1, zero_record<user_base>());
  return g.user[static_cast<size_t>(i)];
}

// A player index outside the table is a fault in the calling code: loud in the Debug
// build, so that tests find it; the release build keeps the visit going.
int checked_player_index(int i) {
#ifndef NDEBUG
  if (i < 0 || i > g.user_cnt) {
    std::fprintf(stderr, "user_rec(%d): no such player (user_cnt %d)\n", i, g.user_cnt);
    std::abort();
  }
#endif
  return i < 0 ? 0 : i;
}

// etinit for one table at start-up: 1 when the table is in expanded memory.
int open_table(etbl& table) {
  if (etinit(table) == 0) return 1;
  sysop_note("\n EMS Error");
  return 0;
}

// The expanded-memory layer's reports are the sysop's, never the caller's.
void report_to_the_sysop(const char* text) { board_log_line(text); }

}  // namespace

user_base& user_rec(int i) { return player_slot(checked_player_index(i)); }

const gameitem& game_rec(int k) {
  if (g.ems) return ems_story(k);
  static const gameitem kNone = zero_record<gameitem>();
  if (k < 0 || static_cast<size_t>(k) >= g.game.size()) return kNone;
  return g.game[static_cast<size_t>(k)];
}

void open_record_stores() {
  ems_globals.report = report_to_the_sysop;
  et_restore();
  g.user_view = {};
  g.game_view = {};
  if (ems_verify()) {
    sysop_note("\n ems drivers found using ems");
    g.ems = open_table(et1);
    g.ems2 = open_table(et2);
  } else {
    sysop_note("\n no ems drivers found");
    g.ems = g.ems2 = 0;
  }
  register_exit_routine(release_record_stores);
}

int player_table_room() { return g.ems2 ? et2.e_ecnt : 0; }

void release_record_stores() {
  if (g.ems) etclose(et1);
  if (g.ems2) etclose(et2);
  g.user_view = {};
  g.game_view = {};
  g.game.clear();
  g.user.clear();
  g.list.clear();
}

void store_player_bytes(int index, const unsigned char* bytes) {
  decode(bytes, player_slot(index));
}

void store_story_bytes(int index, const unsigned char* bytes) {
  if (!g.ems) {
    if (static_cast<size_t>(index) >= g.game.size())
      g.game.resize(static_cast<size_t>(index) + 1, zero_record<gameitem>());
    decode(bytes, g.game[static_cast<size_t>(index)]);
    return;
  }
  if (g.game_view.index == index) g.game_view.index = -1;
  std::memcpy(element(et1, index), bytes, gameitem::kSize);
}
