// Whole visits in the mode for screen readers (ACCESSIBLE=YES): each screen is one line
// naming the place, each menu a list of its keys and labels, and the caller gets neither
// ANSI sequences nor box and block characters.
#include <gtest/gtest.h>

#include <string>

#include "game/core/shared_io.h"
#include "game/testing/quest_call.h"

namespace {

class AccessibleVisit : public Session {
 public:
  void SetUp() override {
    Session::SetUp();
    // Screens drawn the way the real ones are, with colour and box characters, so that
    // nothing of them can pass unnoticed.
    const std::string art = "\x1b[0;1;33m\xC9\xCD\xCD\xBB\xB0\xB1\xB2\xDB\x1b[0m\r\n";
    for (const char* name :
         {"ZORVOPEN.ANS", "zorv1.ans", "zorv2.ans", "zorv3.ans", "zrvintro.ans", "zorvmen1.ans",
          "hillsmen.ans", "zorvbar.ans", "zorvmen2.ans", "zorvmenc.ans"})
      write_file(name, art + name + "\r\n" + art);
    write_level_file(1);
  }
  void TearDown() override {
    set_random_source(nullptr);
    Session::TearDown();
  }

  // A new caller registers, walks through the village into the hills, fights once, goes
  // back and sleeps in the village.
  void register_fight_once_and_quit() {
    press_key();  // the opening screen
    register_as("Bob");
    menu("p");   // the opening menu: play
    keys("h ");  // the hills and their picture
    set_random_source(&seeded);
    keys("gaaaa", 1000);  // one fight, a few rounds
    keys("rq ");          // back to the village, sleep under a tree
  }

  // What the caller got once the door's start-up questions to the terminal were over,
  // its line ends as plain line feeds.
  std::string after_start_up() const {
    const std::string& got = sent();
    const size_t probe = got.rfind("\x1b[6n");
    std::string text = probe == std::string::npos ? got : got.substr(probe + 4);
    std::string out;
    for (char c : text)
      if (c != '\r') out.push_back(c);
    return out;
  }

  SeededRandom seeded{1996};
};

TEST_F(AccessibleVisit, AWholeVisitSendsNoSequenceAndNoArt) {
  write_door_cfg("ACCESSIBLE=YES");
  register_fight_once_and_quit();
  EXPECT_EQ(play(), 0);
  const std::string text = after_start_up();
  EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
  for (unsigned char c : text) ASSERT_FALSE(c >= 0xB0 && c <= 0xDF) << int{c} << "\n" << text;
  for (const char* screen : {"ZORVOPEN.ANS", "zrvintro.ans", "zorvmen1.ans", "hillsmen.ans"})
    EXPECT_EQ(text.find(screen), std::string::npos) << "a screen file was sent: " << screen;
  // The game's own texts and prompts are as without the mode.
  for (const char* said : {"So you want to play, eh. Welcome aboard!", "Enter selection ? >",
                           "You find some shade under a tree", "Returning to Test Board"})
    EXPECT_NE(text.find(said), std::string::npos) << said;
  const user_base u = players().at(0);
  EXPECT_LT(u.fights, 15);  // the fight took place
  EXPECT_EQ(u.village, 1);
}

TEST_F(AccessibleVisit, ScreensAreNamedAndMenusAreLists) {
  write_door_cfg("ACCESSIBLE=YES");
  register_fight_once_and_quit();
  EXPECT_EQ(play(), 0);
  const std::string text = after_start_up();
  const std::string blocks[] = {
      "\nZorv, a game of knights and quests\n",
      "\nThe gate of the realm\n"
      "\nI - Instructions\nL - List of players\nP - Play the game\nQ - Quit to the Test Board"
      "\nR - Read your mail\nS - Send mail\nV - View your stats\n\nEnter selection ? >",
      "\nThe village square\n"
      "\n* - Another player's stats\nA - Armor shop\nB - Bank of Thornwick"
      "\nC - Castle Greystane\nD - Daily news\nH - Hills and the caves"
      "\nL - Look for someone to fight\nP - Pub: The Crooked Tankard"
      "\nQ - Quit to the Test Board\nR - Read your mail\nS - Send mail\nT - Time module"
      "\nU - Users on today\nV - View your stats\nW - Weapon shop"
      "\nY - Your list of all players\n\nEnter selection ? >",
      "\nThe hills\n",
      std::string(kStarRule) +
          "\nG - Go further in the hills\nR - Return to the village\nH - Heal"
          "\nL - Look for jewel\n\nEnter selection ? >",
  };
  for (const std::string& block : blocks) EXPECT_NE(text.find(block), std::string::npos) << block;
}

// The menus that are pictures list the keys their pictures show; the castle's contest
// rules only for a knight, whose picture has them.
TEST_F(AccessibleVisit, ThePubAndTheCastleAreListsToo) {
  write_door_cfg("ACCESSIBLE=YES");
  for (int games_won : {0, 1}) {
    SCOPED_TRACE(games_won);
    start_new_visit();
    user_base u = make_player("Ann Smith", "~!Bob", 0);
    u.games_won = static_cast<int16_t>(games_won);
    write_players({u});
    keys(" p");  // the opening screen, play
    keys("pr");  // the pub and back
    keys("cr");  // the castle and back
    keys("q ");
    EXPECT_EQ(play(), 0);
    const std::string text = after_start_up();
    const std::string castle = games_won ? "The castle, the Great Hall, where knights are welcome"
                                         : "The castle, the Great Hall";
    const std::string blocks[] = {
        "\nThe pub, the Crooked Tankard\n"
        "\nD - Drink a pitcher of ale\nE - Eat a steak dinner\nP - Play darts with Babs"
        "\nR - Return to the village\nT - Talk wall: read what folk are saying"
        "\nEnter selection ? >",
        "\n" + castle + "\n\nG - Go see the king\nT - Training grounds\nR - Return to the village" +
            (games_won ? "\nC - Contest rules for knights" : "") + "\n\nEnter selection ? >",
    };
    for (const std::string& block : blocks)
      EXPECT_NE(text.find(block), std::string::npos) << block << "\n---\n" << text;
  }
}

// With several callers at once the village's note key is in its list too.
TEST_F(AccessibleVisit, TheNoteKeyIsListedWithSeveralCallersAtOnce) {
  for (const char* players : {"1", "2"}) {
    SCOPED_TRACE(players);
    start_new_visit();
    write_door_cfg(std::string("ACCESSIBLE=YES\nPLAYERS_AT_ONCE=") + players);
    press_key();
    register_as("Bob");
    keys("pq ");
    EXPECT_EQ(play(), 0);
    const std::string text = after_start_up();
    const bool listed = text.find("\nN - Note to a caller who is on now\n") != std::string::npos;
    EXPECT_EQ(listed, std::string(players) == "2") << text;
    EXPECT_EQ(text.find("(N)ote"), std::string::npos);
  }
}

// ACCESSIBLE=NO is the door without the setting, byte for byte. The first visit of the
// day rolls the news over, so the two compared come after one.
TEST_F(AccessibleVisit, NoIsTheSameAsNoSetting) {
  std::string without;
  for (const char* setting : {"", "", "ACCESSIBLE=NO"}) {
    SCOPED_TRACE(setting);
    start_new_visit();
    write_door_cfg(setting);
    write_players({});
    seeded = SeededRandom{1996};
    register_fight_once_and_quit();
    EXPECT_EQ(play(), 0);
    if (std::string(setting).empty())
      without = sent();
    else
      EXPECT_EQ(sent(), without);
  }
  EXPECT_NE(without.find("\xC9\xCD\xCD\xBB"), std::string::npos);  // the art went out
}

}  // namespace
