// The castle and the king, called directly.
#include "game/village/castle.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "game/core/gold.h"
#include "game/hills/monsters.h"
#include "game/testing/quest_call.h"
#include "records/install_files.h"

namespace {

// The formula worked through: level 3 is 500 x 3 x 10 = 15000 and level 12 is 500 x 12 x 37 =
// 222000. Levels 0 and below ask for nothing.
TEST(NeededExper, TheKingsTable) {
  // Entry 0 only fills the place, so that table[n] is level n; the loop starts at 1.
  const long table[] = {0,     2000,   7000,   15000,  26000,  40000, 57000,
                        77000, 100000, 126000, 155000, 187000, 222000};
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(needed_exper(n), table[n]) << n;
  EXPECT_EQ(needed_exper(0), 0);
  EXPECT_EQ(needed_exper(-4), 0);
}

// Four colours of Knight for 0 to 3 earlier knighthoods, four of Prince for 4 to 7, and one King
// from 8 on. The count of 40 checks that the lookup stays on the last title and does not run past
// it.
TEST(KnightTitle, ByKnighthoodsBefore) {
  const char* titles[] = {"~2Knight", "~4Knight", "~1Knight", "~!Knight", "~2Prince",
                          "~4Prince", "~1Prince", "~!Prince", "~!King",   "~!King"};
  for (int won = 0; won < 10; ++won) EXPECT_STREQ(knight_title(won), titles[won]) << won;
  EXPECT_STREQ(knight_title(40), "~!King");
}

// A caller whose first speech is behind him, with ball texts for one and two knighthoods, so that
// a test only has to set what he brings to the king. Tests call ready() first and then change
// single fields, since ready() overwrites the experience and sets the quest flag.
class King : public QuestCall {
 public:
  void SetUp() override {
    QuestCall::SetUp();
    // Without this each test's first audience would be spent on the speech and hand nothing in.
    rec().seen_king = 1;
    // The byte 0x8e is the knight mark that the name replaces. A hex escape in C++ takes in every
    // hex digit that follows, so the mark must not stand directly before a digit or a letter from
    // a to f.
    write_file("kingb_01.txt", "Ball for \x8e tonight.\r\n");
    write_file("kingb_02.txt", "Second ball for \x8e.\r\n");
  }
  // The caller on level `l` with the experience the king asks for and the jewel.
  void ready(int l) {
    level(l);
    rec().experience = static_cast<int32_t>(needed_exper(l));
    // Level 12 has its own flag, sword, for the Vaelbrand; the levels below share jewel.
    if (l == 12)
      rec().sword = 1;
    else
      rec().jewel = 1;
  }
  // Keys through an audience: its pause and the status screen's.
  void audience(const std::string& more = "") {
    // Keys in `more` are read before the two closing pauses, so it is the place for any extra
    // ones.
    keys(more + "  ");
    king();
  }
};

TEST_F(King, TheFirstAudienceIsTheSpeechAndHandsNothingIn) {
  ready(1);
  rec().seen_king = 0;
  audience();
  EXPECT_TRUE(said(" they tell me that you want to become a knight."));
  EXPECT_TRUE(
      said("\nThe first of the eleven a Sapphire can be found on level 1. Bring it to me. \n"));
  EXPECT_EQ(rec().seen_king, 1);
  // He had both jewel and experience, so it is the speech alone that holds the raise back.
  EXPECT_EQ(rec().level, 1);
  EXPECT_EQ(rec().jewel, 1);
  caller.sent.clear();
  audience();  // the next audience takes it
  EXPECT_EQ(rec().level, 2);
}

// On level 12 the refusal has to name the Vaelbrand, though the levels below it name a jewel.
TEST_F(King, NoJewelWastesHisTime) {
  level(4);
  audience();
  EXPECT_TRUE(said(" you don't have the Emerald why do you waste my time?"));
  EXPECT_TRUE(said("Now off with you and bring me the Emerald !"));
  level(12);
  caller.sent.clear();
  audience();
  EXPECT_TRUE(said(" you don't have the Vaelbrand why do you waste my time?"));
}

TEST_F(King, TooLittleExperienceKeepsTheJewel) {
  ready(3);
  // One short of the 15000 that level 3 asks for, hence "1 more experience" in the reply.
  rec().experience = 14999;
  audience();
  EXPECT_TRUE(
      said(" I see you brought me the Ruby. Quest number 3 will be completed\nwhen you get"
           " 1 more experience.\nBring the Ruby back then and I will advance you to level 4.\""));
  EXPECT_EQ(rec().level, 3);
  EXPECT_EQ(rec().jewel, 1);
}

// Exactly 15000 experience is enough. The raise then gives 500 x 4 = 2000 gold on top of 10, and
// 1000 x 3 experience, which makes 18000.
TEST_F(King, ExperienceEqualToTheThresholdRaisesTheLevel) {
  ready(3);
  rec().money = 10;
  rec().hitpt = 5;
  // These fields start away from zero so that the checks below can tell a cleared field from one
  // that was never touched.
  rec().exchange = 150;
  rec().item[0] = 2;
  for (int k = 1; k <= 5; ++k) rec().item[k] = 3;
  rec().seen_1 = rec().seen_2 = rec().seen_3 = rec().seen_4 = rec().seen_5 = rec().seen_6 = 1;
  audience();
  EXPECT_TRUE(said(" I see you brought me the Ruby. Quest number 3 is completed."));
  EXPECT_TRUE(said(
      "\nI will now raise you to level 4 and give you 2000 in gold.\n I also will give you 3000 experience."));
  EXPECT_TRUE(said(
      "\nYou will find a Emerald somewhere on this level.\nBring it to me and I will advance you to level 5."));
  const user_base& u = rec();
  EXPECT_EQ(u.level, 4);
  // The level and hit points live both in the session state and in the record, and a raise has to
  // change the two together.
  EXPECT_EQ(g.level_, 4);
  EXPECT_EQ(g.user_hp, 120);
  EXPECT_EQ(u.hitpt, 120);
  EXPECT_EQ(u.money, 2010u);
  EXPECT_EQ(u.experience, 18000);
  EXPECT_EQ(u.jewel, 0);
  EXPECT_EQ(u.exchange, 0);
  // Items 0 and 5 lie just outside the cleared range of 1 to 4 and must keep their values.
  EXPECT_EQ(u.item[0], 2);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(u.item[k], 0) << k;
  EXPECT_EQ(u.item[5], 3);
  EXPECT_EQ(u.seen_1 + u.seen_2 + u.seen_3 + u.seen_4 + u.seen_5 + u.seen_6, 0);
  // The monsters of the new level are loaded.
  EXPECT_EQ(std::string(field_text(g.mon[0].mdes)), "monster 4.0");
}

// The king's gold for a level cannot be refused: it stops at the most a purse holds.
TEST_F(King, ALevelsGoldStopsAtTheMostGold) {
  ready(3);
  // Room for 1999 is left and the raise brings 2000, one too many, so the purse ends exactly full
  // while the speech still names the whole sum.
  rec().money = kMostGold - 1999;
  audience();
  EXPECT_TRUE(said("give you 2000 in gold."));
  EXPECT_EQ(rec().level, 4);
  EXPECT_EQ(rec().money, kMostGold);
}

// The step from 11 to 12 has its own closing words: the next reward is a knighthood, not another
// level.
TEST_F(King, TheElevenJewelNamesTheVaelbrand) {
  ready(11);
  audience();
  EXPECT_TRUE(said(
      "\nYou will find a Vaelbrand somewhere on this level.\nBring it to me and I will Knight you."));
  EXPECT_EQ(rec().level, 12);
}

// The next level's monsters have to load before the record is touched. Otherwise a failed load
// would end the program with the jewel spent or the level half raised.
TEST_F(King, APromotionWithoutTheNextLevelsMonsterFileChangesNothing) {
  ready(5);
  std::remove((dir_ + level_file_name(6)).c_str());
  const user_base before = rec();
  keys("  ");
  EXPECT_THROW(king(), ProgramEnded);
  EXPECT_TRUE(said("cannot open " + dir_ + "level_06.dat"));
  EXPECT_EQ(rec().level, 5);
  EXPECT_EQ(rec().jewel, 1);
  EXPECT_EQ(rec().money, before.money);
  EXPECT_EQ(rec().experience, before.experience);
}

// A jewel flag on level 12 is turned into the sword flag even when the experience falls short:
// 222000 - 1 leaves 221999 to go.
TEST_F(King, OnLevelTwelveAJewelIsTheVaelbrand) {
  ready(12);
  rec().sword = 0;
  rec().jewel = 1;
  rec().experience = 1;
  audience();
  EXPECT_TRUE(
      said(" I see you brought me the Vaelbrand.\nQuest number 12 will be completed when you get"
           " 221999 more experience."));
  EXPECT_EQ(rec().jewel, 0);
  EXPECT_EQ(rec().sword, 1);
}

TEST_F(King, AKnighthoodResetsThePlayerAndGivesTheBall) {
  ready(12);
  conf.start_money = 750;
  // The changed setting has to be copied into the session state as well, because SetUp has already
  // run.
  g.conf = conf;
  rec().money = 123456;
  rec().bank = 99999;
  rec().currency = 12.5f;
  rec().citybank = 7.0f;
  rec().weapon = 14;
  rec().armor = 13;
  rec().strength = rec().defence = 9;
  rec().exchange = 300;
  // The first and last of the quest items, the two ends of the range that must be cleared.
  rec().item[1] = rec().item[4] = 12;
  // the ball, the six contest screens, the audience's pause and the status screen
  keys("          ");
  king();
  EXPECT_TRUE(said(
      "\nThe king takes the Vaelbrand and puts it over your right shoulder then\nyour left shoulder and "
      "repeats, \"I dub thee Sir Bob\"\n\n\"You are now a Knight"));
  EXPECT_TRUE(said("Ball for Bob tonight."));
  EXPECT_TRUE(said("<More>"));
  const user_base& u = rec();
  EXPECT_EQ(field_text(u.role), "~2Knight");
  EXPECT_EQ(u.games_won, 1);
  EXPECT_EQ(u.level, 1);
  EXPECT_EQ(u.hitpt, 30);
  // This is 2000 above the start_money of 750; nothing of the old 123456 is left.
  EXPECT_EQ(u.money, 2750u);
  EXPECT_EQ(u.bank, 0u);
  EXPECT_FLOAT_EQ(u.citybank, 5000.0f);
  EXPECT_FLOAT_EQ(u.currency, 0.0f);
  EXPECT_EQ(u.experience, 1000);
  EXPECT_EQ(u.weapon, 1);
  EXPECT_EQ(u.armor, 1);
  EXPECT_EQ(u.strength, 6);
  EXPECT_EQ(u.defence, 6);
  EXPECT_EQ(u.exchange, 0);
  EXPECT_EQ(u.sword, 0);
  EXPECT_EQ(u.item[1], 0);
  EXPECT_EQ(u.item[4], 0);
  EXPECT_EQ(g.level_, 1);
  EXPECT_EQ(g.user_hp, 30);
  EXPECT_EQ(std::string(field_text(g.mon[0].mdes)), "monster 1.0");
}

TEST_F(King, TheFirstBallEndsWithAPauseBeforeTheContest) {
  // Replaces the fixture's text with one of two lines, so that the last line can be told from the
  // rest.
  write_file("kingb_01.txt", "The hall cries:\r\n\"SIR \x8e!\"\r\n");
  ready(12);
  keys("          ");
  king();
  const std::string out = sent();
  const size_t end = out.find(wire("\"SIR Bob!\"\n"));
  const size_t contest = out.find("THE GREYSTANE TOURNEY");
  // Both positions must be real before they are used: substr throws when it starts at npos.
  ASSERT_NE(end, std::string::npos);
  ASSERT_NE(contest, std::string::npos);
  // The last line of the ball stays on the screen until the caller presses a key.
  EXPECT_NE(out.substr(end, contest - end).find("Press any key to continue"), std::string::npos)
      << out.substr(end, contest - end);
}

TEST_F(King, TheNinthAndLaterKnighthoodsGiveKing) {
  // Counts of 8, 9 and 20 all end in the same title. Each knighthood puts the player back on level
  // 1, so every round calls ready(12) again.
  for (int16_t won : {8, 9, 20}) {
    SCOPED_TRACE(won);
    ready(12);
    rec().games_won = won;
    keys("    ");  // ball, pauses; no contest after the first knighthood
    king();
    EXPECT_EQ(field_text(rec().role), "~!King");
    EXPECT_EQ(rec().games_won, won + 1);
  }
}

TEST_F(King, TheContestFollowsOnlyTheFirstKnighthood) {
  ready(12);
  rec().games_won = 1;
  keys("    ");
  king();
  EXPECT_EQ(rec().games_won, 2);
  EXPECT_TRUE(said("Second ball for Bob."));
  // "<More>" belongs to the contest screens, so its absence shows that they were left out.
  EXPECT_FALSE(said("<More>"));
}

using Castle = QuestCall;

TEST_F(Castle, ThePagesAndTheKnightsScreensAndTheContestKey) {
  write_file("zorvmen2.asc", "CASTLE FOR PAGES\r\n");
  write_file("zorvmenc.asc", "CASTLE FOR KNIGHTS\r\n");
  // For a player with no knighthood C shows no contest; the R after it leaves the menu.
  keys("cr");
  castle();
  EXPECT_TRUE(said("CASTLE FOR PAGES"));
  EXPECT_FALSE(said("capture file"));
  rec().games_won = 2;
  caller.sent.clear();
  // Seven pauses: one before the rules, five between the six screens and one after the last.
  keys("c       r");
  castle();
  EXPECT_TRUE(said("CASTLE FOR KNIGHTS"));
  EXPECT_TRUE(said("\n\n hit any key to read contest rules."));
  EXPECT_TRUE(said("\n\nPress any key to continue"));
  EXPECT_EQ(count("<More>"), 5u);
}

TEST_F(Castle, TrainingIsNotOpenYet) {
  write_file("zorvmen2.asc", "CASTLE\r\n");
  keys("t r");
  castle();
  EXPECT_TRUE(said("\nNot yet written. I'm in the process of writing this now."));
}

TEST_F(Castle, GSeesTheKing) {
  write_file("zorvmen2.asc", "CASTLE\r\n");
  keys("g  r");
  castle();
  EXPECT_TRUE(said("You enter the castle. A guard leads you to the king's chambers. You enter."));
}

}  // namespace
