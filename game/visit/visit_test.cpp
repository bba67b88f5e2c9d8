// Whole visits, from the board's start of zorv to the end of the program.
#include <gtest/gtest.h>

#include "game/testing/session.h"
#include "records/field.h"

namespace {

class Visit : public BothStores {};

// A new caller who registers as "Bob", female, and goes to sleep in the village.
void register_and_sleep(Session& s, const std::string& alias = "Bob") {
  s.press_key();  // the opening screen
  s.register_as(alias, 'f');
  s.menu("p");  // play
  s.menu("q");  // sleep under a tree
  s.press_key();
}

TEST_P(Visit, NewCallerRegistersAndSleepsInTheVillage) {
  register_and_sleep(*this);
  EXPECT_EQ(play(), 0);
  auto ps = players();
  ASSERT_EQ(ps.size(), 1u);
  EXPECT_EQ(field_text(ps[0].name), "Ann Smith");
  EXPECT_EQ(alias_of(ps[0]), "~!Bob");
  EXPECT_EQ(field_text(ps[0].gender), "~*F");
  EXPECT_EQ(field_text(ps[0].role), "~=Page");
  EXPECT_EQ(ps[0].village, 1);
  EXPECT_EQ(ps[0].date, 7);  // the day of the month of this visit
  EXPECT_EQ(ps[0].money, 500u);
  EXPECT_EQ(ps[0].fights, 15);
  EXPECT_EQ(ps[0].user_fights, 2);
  EXPECT_NE(sent().find("So you want to play, eh. Welcome aboard!"), std::string::npos);
  EXPECT_NE(sent().find("You find some shade under a tree"), std::string::npos);
  EXPECT_NE(sent().find("Returning to Test Board"), std::string::npos);
}

// After the opening screen the new caller is asked for the key that leads to the
// registration, so the door is not taken for hung while it waits.
TEST_P(Visit, ANewCallerIsAskedForTheKeyBeforeTheUserList) {
  caller_answers_ansi(false);
  register_and_sleep(*this);
  EXPECT_EQ(play(), 0);
  const std::string& got = sent();
  const size_t opening = got.find("ZORV opening");
  const size_t user_list = got.find("You are not on the user list");
  ASSERT_NE(opening, std::string::npos) << got;
  ASSERT_NE(user_list, std::string::npos) << got;
  const std::string between = got.substr(opening, user_list - opening);
  EXPECT_NE(between.find("Press any key to continue"), std::string::npos) << between;
}

TEST_P(Visit, SleeperIsGreetedWithTheWakeUpLineNextTime) {
  auto u = make_player("ann smith", "~!Bob", 0);  // the board's name differs in case
  u.village = 1;
  u.date = 7;
  write_players({u});
  keys(" p q ");
  EXPECT_EQ(play(), 0);
  EXPECT_NE(sent().find("You wake up from under a tree in the village"), std::string::npos);
  EXPECT_EQ(sent().find("not on the user list"), std::string::npos);
  auto ps = players();
  ASSERT_EQ(ps.size(), 1u);
  EXPECT_EQ(ps[0].village, 1);  // asleep again after this Q
}

TEST_P(Visit, FirstOfTwoEqualNamesIsTheCaller) {
  auto a = make_player("Ann Smith", "~!First", 0), b = make_player("ANN SMITH", "~!Second", 1);
  b.money = 7;
  write_players({a, b});
  keys(" q");
  EXPECT_EQ(play(), 0);
  auto ps = players();
  ASSERT_EQ(ps.size(), 2u);
  EXPECT_EQ(ps[0].date, 7);
  EXPECT_EQ(ps[1].date, 0);
}

TEST_P(Visit, AliasTakenButForColourAndCaseIsRefused) {
  write_players({make_player("Carl", "~!Bob", 0)});
  keys("  y");
  keys("~^BOB\r");  // refused
  keys("Robin\ry");
  keys("m q");
  EXPECT_EQ(play(), 0);
  EXPECT_NE(sent().find("Is already taken. Please choose another"), std::string::npos);
  auto ps = players();
  ASSERT_EQ(ps.size(), 2u);
  EXPECT_EQ(alias_of(ps[1]), "~!Robin");
  EXPECT_EQ(ps[1].user_num, 1);
}

TEST_P(Visit, AliasShapes) {
  struct {
    std::string typed, stored;
  } cases[] = {
      {"   Lead", "~!Lead"},
      {"~^Red", "~^Red"},
      {std::string(22, 'x'), "~!" + std::string(22, 'x')},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.typed);
    TearDown();
    SetUp();
    keys("  y" + c.typed + "\ry" + "m q");
    EXPECT_EQ(play(), 0);
    auto ps = players();
    ASSERT_EQ(ps.size(), 1u);
    EXPECT_EQ(alias_of(ps[0]), c.stored);
  }
}

TEST_P(Visit, OverLongAliasIsRefusedWithAMessage) {
  keys("  y" + std::string(24, 'x') + "\r");
  keys(
      "Short\ry"
      "m q");
  EXPECT_EQ(play(), 0);
  EXPECT_NE(sent().find("That alias is too long"), std::string::npos);
  EXPECT_EQ(alias_of(players().at(0)), "~!Short");
}

TEST_P(Visit, FullTableRefusesBeforeAnyQuestionAndWritesNothing) {
  conf.max_users = 2;
  write_config();
  write_players({make_player("A", "~!A", 0), make_player("B", "~!B", 1)});
  std::string before = read_file("userbase.dat");
  keys("  y");
  EXPECT_EQ(play(), 1);
  EXPECT_NE(sent().find("There are already the maximum number playing."), std::string::npos);
  EXPECT_EQ(sent().find("Do you want to play"), std::string::npos);
  EXPECT_EQ(read_file("userbase.dat"), before);
}

TEST_P(Visit, DecliningToRegisterWritesNothing) {
  keys("  n");
  EXPECT_EQ(play(), 1);
  EXPECT_FALSE(file_exists("userbase.dat"));
}

TEST_P(Visit, FailureBeforeTheHandlerWritesNothing) {
  ::unlink((dir_ + "zorv.cfg").c_str());
  testing::internal::CaptureStderr();
  EXPECT_EQ(play(), 1);
  std::string out = testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("There is no configuration file. Run Zorvcfg.exe"), std::string::npos);
  EXPECT_FALSE(file_exists("userbase.dat"));
  EXPECT_EQ(sent().find("ZORV"), std::string::npos);  // nothing of the game reached the caller
}

// A visit that ends other than by Q still saves the player.
TEST_P(Visit, EveryEndSavesThePlayer) {
  struct Case {
    const char* name;
    std::function<void(Session&)> script;
    const char* message;
  };
  Case cases[] = {
      {"hang-up",
       [](Session& s) {
         s.keys(" p");
         s.hang_up_after_keys();
       },
       nullptr},
      {"idle", [](Session& s) { s.keys(" p"); }, "\nKeyboard input time has expired!\n"},
      {"F9",
       [](Session& s) {
         s.keys(" p");
         s.pause_ms(500);
         s.sysop_key(323);
       },
       nullptr},
      {"F6",
       [](Session& s) {
         s.write_door_sys("Ann Smith", true, 3);
         s.keys(" p");
         s.pause_ms(125000);  // two minutes on line
         s.sysop_key(320);
       },
       "\nSorry, your time has expired!\n"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    auto u = make_player("Ann Smith", "~!Bob", 0);
    u.money = 1234;
    write_players({u});
    c.script(*this);
    EXPECT_EQ(play(), 0);
    if (c.message) {
      std::string lf_cr = c.message;
      for (size_t at = 0; (at = lf_cr.find('\n', at)) != std::string::npos; at += 2)
        lf_cr.insert(at + 1, "\r");
      EXPECT_NE(sent().find(lf_cr), std::string::npos);
    }
    auto ps = players();
    ASSERT_EQ(ps.size(), 1u);
    EXPECT_EQ(ps[0].date, 7);
    EXPECT_EQ(ps[0].village, 0);
    EXPECT_EQ(ps[0].money, 1234u);
  }
}

TEST_P(Visit, KilledTodayReturnsToTheOpeningMenu) {
  auto u = make_player("Ann Smith", "~!Bob", 0);
  u.status = 1;
  u.date = 7;  // killed on this day: no new-day reset
  write_players({u});
  keys(" pq");
  EXPECT_EQ(play(), 0);
  EXPECT_NE(sent().find("You were on already today and were killed."), std::string::npos);
  EXPECT_EQ(sent().find("The village square"), std::string::npos);
}

TEST_P(Visit, NewDayResetOnlyWhenTheDayOfTheMonthDiffers) {
  struct {
    int date, want_status;
  } cases[] = {{7, 1}, {6, 0}};  // the 7th of an earlier month is still "today"
  for (auto& c : cases) {
    TearDown();
    SetUp();
    auto u = make_player("Ann Smith", "~!Bob", 0);
    u.status = 1;
    u.date = static_cast<int16_t>(c.date);
    u.fights = 0;
    write_players({u});
    keys(" q");
    EXPECT_EQ(play(), 0);
    EXPECT_EQ(players().at(0).status, c.want_status) << c.date;
  }
}

TEST_P(Visit, InstructionsAndPlainScreensWithoutAnsi) {
  caller_answers_ansi(false);
  write_players({make_player("Ann Smith", "~!Bob", 0)});
  keys(" iq");
  EXPECT_EQ(play(), 0);
  EXPECT_NE(sent().find("ZORV opening"), std::string::npos);
  EXPECT_NE(sent().find("How to play Zorv."), std::string::npos);
  EXPECT_EQ(sent().find("\x1b[0;1;33;40m"), std::string::npos);  // no colour without ANSI
}

// The script of keys starts once the door's ANSI detection is over, however long that
// takes: a second of quiet after an answer, three seconds of waiting without one.
TEST_P(Visit, TheKeysStartWhenTheAnsiDetectionIsOver) {
  for (bool answers : {true, false}) {
    SCOPED_TRACE(answers);
    TearDown();
    SetUp();
    write_players({make_player("Ann Smith", "~!Bob", 0)});
    caller_answers_ansi(answers);
    press_key();
    menu("q");
    EXPECT_EQ(play(), 0);
    EXPECT_GE(keys_started_ms(), answers ? 1000 : 3000);
    EXPECT_NE(sent().find("Returning to Test Board"), std::string::npos);
  }
}

TEST_P(Visit, ABoardNameLongerThanTheFieldFindsItsPlayerAgain) {
  const std::string name = "Bartholomew Fitzwilliam-Smythe III";
  write_door_sys(name);
  register_and_sleep(*this);
  EXPECT_EQ(play(), 0);
  start_new_visit();
  write_door_sys("BARTHOLOMEW FITZWILLIAM-SMYTHE III");
  keys(" p q ");
  EXPECT_EQ(play(), 0);
  EXPECT_EQ(sent().find("not on the user list"), std::string::npos);
  const auto ps = players();
  ASSERT_EQ(ps.size(), 1u);
  EXPECT_EQ(field_text(ps[0].name), name.substr(0, 24));
}

TEST_P(Visit, ControlCharactersNeverReachAnAlias) {
  keys("  y");
  keys(
      "~^\x1b"
      "B\x07o\x01"
      "bb\x7f\r");  // ESC, bell and ^A dropped; DEL erases a b
  keys("ym q");
  EXPECT_EQ(play(), 0);
  EXPECT_EQ(alias_of(players().at(0)), "~^Bob");
  EXPECT_EQ(sent().find("\x07"), std::string::npos);
}

ZORV_BOTH_STORES(Visit);

}  // namespace
