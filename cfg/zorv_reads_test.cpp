// What zorvcfg writes is what zorv reads: a player changed in the player editor at the
// caller's next visit, a level file written by the monster editor when zorv loads it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <initializer_list>

#include "cfg/cfg_testing.h"
#include "cfg/monster_editor.h"
#include "cfg/player_editor.h"
#include "cfg/state.h"
#include "console/conio.h"
#include "game/core/state.h"
#include "game/hills/monsters.h"
#include "game/testing/session.h"
#include "records/field.h"
#include "records/record_file.h"

namespace {

class ZorvReads : public Session {
 public:
  // Runs one editor of zorvcfg on this game directory with the keys `codes`.
  void zorvcfg(std::initializer_list<int> codes, void (*editor)()) {
    cfg::reset_state();
    cfg::state.conf = conf;
    cfg::state.today_date = 7;
    cfg::state.level_ = 3;
    cfg::ScriptBackend script;
    for (int c : codes) script.push_key(c);
    console::Backend* local_screen = ui.backend;
    ui.backend = &script;
    conio::reset();
    editor();
    ui.backend = local_screen;
  }
  static constexpr int D = console::key::Down, U = console::key::Up;
  static constexpr int PgUp = console::key::PgUp, Enter = 13;
};

TEST_F(ZorvReads, APlayerChangedInThePlayerEditor) {
  user_base u = make_player("Ann Smith", "~!Bob", 0);
  u.date = 7;
  u.level = 2;
  u.hitpt = 60;
  write_players({u});
  // Gold on hand 500 + 2 x 1000, gold in bank 0 + 1000, then "Quit & save".
  zorvcfg({D, D, D, D, D, D, D, D, PgUp, PgUp, D, PgUp, U, U, U, U, U, U, U, U, U, U, Enter},
          cfg::user_cfg);
  start_new_visit();
  caller_answers_ansi(false);
  keys(" v q");
  EXPECT_EQ(play(), 0);
  EXPECT_NE(sent().find("Gold on hand   : 2500"), std::string::npos) << sent();
  EXPECT_NE(sent().find("Gold in bank    : 1000"), std::string::npos) << sent();
}

TEST_F(ZorvReads, ALevelFileWrittenByTheMonsterEditor) {
  ASSERT_EQ(::unlink((dir_ + "level_03.dat").c_str()), 0);
  // Monster 0: a description, the prefix "a", hit points 30, defence 3, strength 6.
  std::initializer_list<int> codes = {Enter, 'G',   'r',   'e',   'y',   ' ', 'w',  'o',
                                      'l',   'f',   Enter, D,     Enter, D,   D,    Enter,
                                      D,     Enter, D,     Enter, Enter, D,   Enter};
  zorvcfg(codes, cfg::mon_cfg);
  g.conf = conf;
  g.level_ = 3;
  openmon();
  ASSERT_EQ(g.mon_cnt, 12);
  EXPECT_EQ(field_text(g.mon[0].mdes), "Grey wolf");
  EXPECT_EQ(field_text(g.mon[0].pre), "a");
  EXPECT_EQ(g.mon[0].mhitpt, 30);
  EXPECT_EQ(g.mon[0].mdefence, 3);
  EXPECT_EQ(g.mon[0].mstrenth, 6);
  EXPECT_EQ(field_text(g.mon[0].mname), "monster 0");
}

// A short level file with the installation's own labels: paging through every monster and
// row writes it back byte for byte, and zorv loads the same monsters.
TEST_F(ZorvReads, ALevelFilePagedThroughInTheMonsterEditor) {
  std::string bytes;
  for (const char* label : {"boar", "wolf", "bear"}) {
    monster m = zero_record<monster>();
    copy_field(m.mname, label);
    copy_field(m.mdes, std::string("big ") + label);
    m.mhitpt = 30;
    bytes += encode_records(&m, 1);
  }
  write_file("level_03.dat", bytes);
  const int R = console::key::Right, L = console::key::Left;
  zorvcfg({R, R, R, R, D, D, D, L, L, L, L, D, D, D, Enter}, cfg::mon_cfg);
  EXPECT_EQ(read_file("level_03.dat"), bytes);
  g.conf = conf;
  g.level_ = 3;
  openmon();
  ASSERT_EQ(g.mon_cnt, 3);
  EXPECT_EQ(field_text(g.mon[0].mname), "boar");
  EXPECT_EQ(field_text(g.mon[2].mdes), "big bear");
}

}  // namespace
