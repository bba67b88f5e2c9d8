// A caller whose record holds a number that picks no file, screen or table row still
// plays: the field is read as a new player's, and only the sysop hears of it.
#include <gtest/gtest.h>

#include "game/testing/session.h"

namespace {

class DamagedRecord : public Session {
 public:
  void SetUp() override {
    Session::SetUp();
    caller_answers_ansi(false);
  }
};

TEST_F(DamagedRecord, EachFieldIsMendedAndTheVisitReachesTheVillage) {
  struct Case {
    const char* field;
    // Both members are plain function pointers, so the lambdas in the table must capture nothing.
    void (*damage)(user_base&);
    int16_t (*read)(const user_base&);
    // The value expected in the file after the visit. An out-of-range level goes to the nearer
    // end, 13 to 12 and 0 to 1, but weapon 16 falls back to 1, not to 15.
    int16_t mended;
  } cases[] = {
      {"place_in", [](user_base& u) { u.place_in = 9; },
       [](const user_base& u) { return u.place_in; }, 0},
      {"place_in", [](user_base& u) { u.place_in = -1; },
       [](const user_base& u) { return u.place_in; }, 0},
      {"games_won", [](user_base& u) { u.games_won = -3; },
       [](const user_base& u) { return u.games_won; }, 0},
      {"hotel", [](user_base& u) { u.hotel = 201; }, [](const user_base& u) { return u.hotel; }, 0},
      {"weapon", [](user_base& u) { u.weapon = 16; }, [](const user_base& u) { return u.weapon; },
       1},
      {"armor", [](user_base& u) { u.armor = 0; }, [](const user_base& u) { return u.armor; }, 1},
      {"item[2]", [](user_base& u) { u.item[2] = 40; },
       [](const user_base& u) { return u.item[2]; }, 0},
      {"level", [](user_base& u) { u.level = 13; }, [](const user_base& u) { return u.level; }, 12},
      {"level", [](user_base& u) { u.level = 0; }, [](const user_base& u) { return u.level; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // The framework sets the fixture up once per test, so each case renews it by hand. The last
    // SetUp is paired with the framework's own TearDown.
    TearDown();
    SetUp();
    auto u = make_player("Ann Smith", "~!Ann", 0);
    // Day 7 is the session's today, so no new-day reset mixes with the mending.
    u.date = 7;
    c.damage(u);
    write_players({u});
    keys(" pq ");
    testing::internal::CaptureStderr();
    const int code = play();
    const std::string notes = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0);
    EXPECT_NE(sent().find("The village square"), std::string::npos) << sent();
    EXPECT_NE(notes.find(std::string("The record of Ann Smith had ") + c.field), std::string::npos)
        << notes;
    EXPECT_EQ(sent().find("The record of"), std::string::npos) << sent();
    // Read back from the player file, so the mended value must have been saved, not just used
    // during the visit.
    EXPECT_EQ(c.read(players().at(0)), c.mended);
  }
}

TEST_F(DamagedRecord, ASoundRecordIsLeftAsItIs) {
  auto u = make_player("Ann Smith", "~!Ann", 0);
  u.date = 7;
  // Level 12, hotel 200 and weapon and armor 15 each lie one below a value the test above counts
  // as damage, so a limit set one too low shows here.
  u.level = 12;
  u.hitpt = 360;
  u.hotel = 200;
  u.weapon = u.armor = 15;
  u.item[4] = 12;
  write_players({u});
  keys(" pq ");
  testing::internal::CaptureStderr();
  play();
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("The record of"), std::string::npos);
  EXPECT_EQ(players().at(0).level, 12);
  EXPECT_EQ(players().at(0).hotel, 200);
}

}  // namespace
