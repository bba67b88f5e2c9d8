// Whole visits to the hills, the caves and the castle, from the board's start of zorv to
// the end of the program.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "game/testing/quest_call.h"
#include "records/field.h"

namespace {

// Each visit runs with the player table in expanded memory (64 free pages) and without a
// driver (0), where it is an ordinary array.
class QuestVisit : public Session, public testing::WithParamInterface<int> {
 public:
  void SetUp() override {
    Session::SetUp();
    ems_pages(GetParam());
    write_file("hillsmen.ans", "\x1b[0;32mTHE HILLS\r\n");
    write_file("zorvmen2.ans", "\x1b[0;32mTHE CASTLE\r\n");
    write_file("zorvmenc.ans", "\x1b[0;32mTHE KNIGHTS' CASTLE\r\n");
    write_file("kingb_01.txt", "The ball of Sir \x8e tonight.\r\n");
    write_story_set("item_01.dat", 49);
  }
  void TearDown() override {
    set_random_source(nullptr);
    Session::TearDown();
  }
  // Another visit in the same game directory, with the same expanded memory.
  void new_visit() {
    start_new_visit();
    ems_pages(GetParam());
  }
  // The fights take their numbers from `random`; its first number picks the opening screen.
  void script_random() {
    set_random_source(&random);
    random.queue({0});
  }
  // The player "Ann Smith" ("~!Bob"), last here yesterday.
  user_base& player() { return ann; }
  void save_player() { write_players({ann}); }
  // Everything the caller saw, without the colour sequences.
  std::string plain() const {
    return std::regex_replace(sent(), std::regex("\x1b\\[[0-9;]*[A-Za-z]"), "");
  }
  bool saw(const std::string& text) const { return plain().find(wire(text)) != std::string::npos; }
  user_base saved() const { return players().at(0); }

  user_base ann = [] {
    user_base u = make_player("Ann Smith", "~!Bob", 0);
    u.date = 6;
    u.seen_king = 1;
    return u;
  }();
  ScriptedRandom random;
};

// Keys of a new caller who registers as "Bob", male, and enters the village.
void register_and_play(Session& s) {
  s.keys("  y");
  s.keys("Bob\r");
  s.keys("ym");
  s.keys("p");
}

TEST_P(QuestVisit, ANewPlayerFightsUntilHisFightsAreGone) {
  register_and_play(*this);
  keys("h ");  // the hills and their picture
  // A caller who presses a key a second, on the game's generator from a fixed seed.
  SeededRandom seeded(1996);
  set_random_source(&seeded);
  std::string day;
  for (int f = 0; f < 25; ++f)
    day += "gaaaa";  // more rounds than fights: the last ones find him tired
  keys(day, 1000);
  keys("rq ");
  EXPECT_EQ(play(), 0);
  const user_base u = saved();
  EXPECT_EQ(u.fights, 0);
  EXPECT_EQ(u.status, 0);
  EXPECT_GT(u.experience, 0);
  EXPECT_GT(u.money, 500u);
  EXPECT_LE(u.hitpt, 30);
  EXPECT_TRUE(saw("You decide you are too tired to go on. You will wait till tomorow."));
  EXPECT_TRUE(saw("You receive 110 experience and 214 in gold"));
  EXPECT_EQ(u.village, 1);
}

TEST_P(QuestVisit, ADeadPlayerIsRefusedUntilTheNextDay) {
  save_player();
  std::vector<monster> deadly(12, make_monster("black dragon", 600, 100, 100));
  ASSERT_TRUE(write_records(dir_ + "level_01.dat", deadly.data(), deadly.size()));
  script_random();
  random.encounter(5);
  random.attack(4, 0, 0, 0);
  keys(" ph ga ");
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(saw("You were killed by the black dragon"));
  user_base u = saved();
  EXPECT_EQ(u.status, 1);
  EXPECT_EQ(u.money, 0u);
  EXPECT_EQ(u.hitpt, 0);
  EXPECT_NE(read_file("zorvnews.txt").find("~!Bob ~&was killed by the black dragon\r\n"),
            std::string::npos);

  new_visit();
  keys(" pq");
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(saw("You were on already today and were killed. You will have to wait till tomorow"));
  EXPECT_EQ(saved().status, 1);

  new_visit();
  set_date(2026, 3, 8);
  keys(" p q ");  // penniless: the king's gift first
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(saw("The king has sent you 500 gold pieces!"));
  EXPECT_FALSE(saw("were killed"));
  EXPECT_EQ(saved().status, 0);
  EXPECT_EQ(saved().village, 1);
}

// Whatever fights a day zorv.cfg holds, a won fight pays: 25 at its own rate, a value
// without a row of its own (a hand-edited 5) as the nearest that has one.
TEST_P(QuestVisit, AWonFightPaysAtEveryFightsPerDay) {
  struct {
    int fights_max;
    const char* receipt;
    std::int32_t gold, exp;
  } cases[] = {
      {25, "You receive 64 experience and 128 in gold", 128, 64},
      {5, "You receive 160 experience and 320 in gold", 320, 160},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fights_max);
    new_visit();
    conf.fights_max = static_cast<int16_t>(c.fights_max);
    write_config();
    save_player();
    std::vector<monster> weak(12, make_monster("hill goblin", 10, 1, 1));
    ASSERT_TRUE(write_records(dir_ + "level_01.dat", weak.data(), weak.size()));
    script_random();
    random.encounter(5);
    random.attack(0, 0, 4, 0);  // 24 of 10: dead
    keys(" ph ga rq ");
    EXPECT_EQ(play(), 0);
    EXPECT_TRUE(saw("You killed the hill goblin")) << plain();
    EXPECT_TRUE(saw(c.receipt)) << plain();
    const user_base u = saved();
    EXPECT_EQ(u.money, ann.money + static_cast<std::uint32_t>(c.gold));
    EXPECT_EQ(u.experience, ann.experience + c.exp);
    EXPECT_EQ(u.fights, c.fights_max - 1);
  }
}

TEST_P(QuestVisit, TheThreeItemsAndTheRightKeyOpenTheGateAndTheKingPromotes) {
  ann.experience = 2000;
  for (int k = 1; k <= 4; ++k) ann.item[k] = 1;
  save_player();
  write_file("zorvtalk.txt", "");
  keys(" ph ");
  keys("lg lg lg lu ");  // the three people and the gate
  keys("rcg  rq ");      // the king, his pause and the status screen
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(saw("Thanks from person 4"));  // the gate opens
  EXPECT_TRUE(saw(" I see you brought me the Sapphire. Quest number 1 is completed."));
  const user_base u = saved();
  EXPECT_EQ(u.level, 2);
  EXPECT_EQ(u.jewel, 0);
  EXPECT_EQ(u.money, 1500u);
  EXPECT_EQ(u.experience, 3000);
  EXPECT_EQ(u.hitpt, 60);
  EXPECT_EQ(u.seen_2 + u.seen_3 + u.seen_4 + u.seen_5, 0);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(u.item[k], 0) << k;
  const std::string talk = read_file("zorvtalk.txt");
  EXPECT_NE(talk.find("The person 1 says"), std::string::npos);
  EXPECT_EQ(talk.find("The person 2 says"), std::string::npos);
  EXPECT_NE(talk.find("The person 3 says"), std::string::npos);
}

TEST_P(QuestVisit, ALevelTwelvePlayerIsKnighted) {
  ann.level = 12;
  ann.hitpt = 360;
  ann.experience = 230000;
  ann.money = 99999;
  ann.bank = 5555;
  ann.weapon = ann.armor = 12;
  ann.seen_2 = ann.seen_3 = ann.seen_4 = 1;
  ann.item[4] = 12;
  save_player();
  keys(" ph lu r");  // the gate of level 12 gives the Vaelbrand
  keys("cg ");       // the king knights him; his pause
  keys("      ");    // the contest's six screens after the ball
  keys("  rq ");     // the audience's pause and the status screen
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(saw("\"I dub thee Sir Bob\""));
  EXPECT_TRUE(saw("The ball of Sir Bob tonight."));
  const user_base u = saved();
  EXPECT_EQ(field_text(u.role), "~2Knight");
  EXPECT_EQ(u.games_won, 1);
  EXPECT_EQ(u.level, 1);
  EXPECT_EQ(u.experience, 1000);
  EXPECT_EQ(u.money, 2500u);
  EXPECT_EQ(u.bank, 0u);
  EXPECT_FLOAT_EQ(u.citybank, 5000.0f);
  EXPECT_EQ(u.sword, 0);
  EXPECT_EQ(u.weapon, 1);
}

// A hang-up in a fight counts as running away: the fight is used and the monster lands the
// blow of a run (the random number's remainder by 5 x level), then the player is saved as
// after any hang-up. A blow that takes the last hit points kills, as it does a runner.
// Once the fight is over (won, run from), a hang-up at its pause takes no blow more.
TEST_P(QuestVisit, AHangUpInAFightCountsAsRunningAway) {
  struct Case {
    const char* what;
    std::int16_t hitpt;        // before the visit (today's record: no new-day reset)
    std::string keys;          // after entering the hills
    std::vector<int> numbers;  // after the encounter draw: blows, then the run's
    std::int16_t hitpt_after, fights_after, status_after;
    std::int32_t experience_after;
    std::uint32_t money_after;
  } cases[] = {
      {"after a miss and a hit, a wounding blow", 30, "ga", {4, 0, 0, 0, 7}, 24, 14, 0, 1000, 500},
      {"before the first attack", 30, "g", {3}, 27, 14, 0, 1000, 500},
      {"a blow of nothing still uses the fight", 30, "ga", {4, 0, 0, 0, 5}, 26, 14, 0, 1000, 500},
      {"a blow that kills", 5, "ga", {4, 0, 0, 0, 4}, 0, 15, 1, 900, 0},
      {"at the pause of a run", 30, "gr", {3, 3}, 27, 14, 0, 1000, 500},
      {"at the pause of a victory", 30, "ga", {0, 0, 4, 0, 3}, 30, 14, 0, 1110, 714},
      {"at the pause of a death", 4, "ga", {4, 0, 0, 0, 3}, 0, 15, 1, 900, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    new_visit();
    std::remove((dir_ + "zorvnews.txt").c_str());
    ann.date = 7;
    ann.hitpt = c.hitpt;
    ann.experience = 1000;
    save_player();
    random.numbers.clear();
    script_random();
    random.encounter(5);
    for (int n : c.numbers) random.queue({n});
    keys(" ph " + c.keys);
    hang_up_after_keys();
    EXPECT_EQ(play(), 0);
    const user_base u = saved();
    EXPECT_EQ(u.hitpt, c.hitpt_after);
    EXPECT_EQ(u.fights, c.fights_after);
    EXPECT_EQ(u.status, c.status_after);
    EXPECT_EQ(u.experience, c.experience_after);
    EXPECT_EQ(u.money, c.money_after);
    EXPECT_EQ(u.date, 7);
    EXPECT_EQ(u.village, 0);
    const bool killed = c.status_after == 1;
    EXPECT_EQ(file_exists("zorvnews.txt") &&
                  read_file("zorvnews.txt").find("~!Bob ~&was killed by the monster 1.5\r\n") !=
                      std::string::npos,
              killed);
  }
}

TEST_P(QuestVisit, AHangUpAtTheHealerOrAtTheGateSavesThePlayer) {
  // At the healer's choice, in the middle of a typed amount, in front of the gate.
  for (const std::string at : {"h", "hs5", "l"}) {
    SCOPED_TRACE(at);
    new_visit();
    ann.date = 7;  // today: no new-day reset of the hit points
    ann.hitpt = 11;
    ann.seen_2 = ann.seen_3 = ann.seen_4 = 1;
    ann.item[4] = 1;
    save_player();
    keys(
        " p"
        "h " +
        at);
    hang_up_after_keys();
    EXPECT_EQ(play(), 0);
    const user_base u = saved();
    EXPECT_EQ(u.hitpt, 11);
    EXPECT_EQ(u.money, 500u);
    EXPECT_EQ(u.item[4], 1);
    EXPECT_EQ(u.seen_5, 0);
    EXPECT_EQ(u.date, 7);
  }
}

TEST_P(QuestVisit, APennilessPlayerGetsTheKingsGiftOnEnteringTheVillage) {
  ann.money = 0;
  ann.bank = 0;
  save_player();
  keys(" p q ");
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(saw("\nThe king has sent you 500 gold pieces!"));
  EXPECT_EQ(saved().money, 500u);
}

INSTANTIATE_TEST_SUITE_P(ExpandedMemory, QuestVisit, testing::Values(64, 0),
                         [](const testing::TestParamInfo<int>& p) {
                           return p.param ? "WithEms" : "WithoutEms";
                         });

}  // namespace
