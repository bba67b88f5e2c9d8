// The pub: ale, steak and darts, called directly and through whole visits (village P).
#include "game/village/pub.h"

#include <gtest/gtest.h>

#include <regex>
#include <vector>

#include "game/core/gold.h"
#include "game/core/random.h"
#include "game/testing/direct_call.h"
#include "records/field.h"

namespace {

// The prompt a pause sends, with each line feed followed by a carriage return. Tests append it to
// a screen's expected text to show that the screen waits there. Each such wait takes one key from
// the queue, which is what the runs of spaces in the tests are for.
const std::string kPressAnyKey = "\n\r\n\rPress any key to continue";

// Whole visits of a level-2 player (a pitcher or a steak costs 500).
class PubVisit : public Session {
 public:
  void SetUp() override {
    Session::SetUp();
    caller_answers_ansi(false);
  }
  // Makes Bob the only player in the table. Level 2 sets the bonus of a serving to 2; the purse is
  // left to each test, which picks it to fit what it orders.
  void write_bob(uint32_t money) {
    auto u = make_player("Ann Smith", "~!Bob", 0);
    u.date = 7;
    u.level = 2;
    u.money = money;
    u.bank = 1;
    write_players({u});
  }
  // The news entries after the day line.
  std::string news() const {
    // Cuts just after the first line end, so the day line must be there: without one, npos + 2
    // would wrap round to 1 and only the first character would be dropped.
    const std::string text = read_file("zorvnews.txt");
    return text.substr(text.find("\r\n") + 2);
  }
};

TEST_F(PubVisit, TheMenuAndItsKeys) {
  write_bob(100);
  // After the opening space, p enters the village and the second p the pub; x is no key of the
  // menu, r leaves the pub and q the village.
  keys(" ppxrq ");
  EXPECT_EQ(play(), 0);
  const std::string menu = "The pub\n\r\n\rEnter selection ? >";
  // The position is kept so that the second search can start one past it and cannot find the same
  // menu again.
  size_t first = sent().find(menu);
  ASSERT_NE(first, std::string::npos) << sent();
  EXPECT_NE(sent().find(menu, first + 1), std::string::npos);  // x redraws it
}

TEST_F(PubVisit, TheThirdPitcherEndsTheVisitAfterTwoNewsLines) {
  // Three pitchers at 500 leave 500 of the 2000, the sum looked for in the saved record at the
  // end.
  write_bob(2000);
  keys(" ppd d d");  // no Q: the third pitcher ends the visit
  EXPECT_EQ(play(), 0);
  EXPECT_NE(sent().find("\f\n\r\n\rBabs brings you a pitcher of ale you give Babs 500 gold pieces."
                        "\n\rYou sit there for about an hour and drink your ale. You feel great."
                        "\n\r\n\rYour weapon power goes up 2 for this time on only." +
                        kPressAnyKey),
            std::string::npos)
      << sent();
  EXPECT_NE(sent().find(
                "\f\n\r\n\rBabs brings you a second pitcher of ale. You give Babs 500 gold pieces."
                "\n\rYou sit there for about an hour and drink your ale. You feel a little faint."
                "\n\r\n\rI guess you drank a little too much.\n\rYour weapon power goes down 2. " +
                kPressAnyKey),
            std::string::npos);
  EXPECT_NE(
      sent().find("\f\n\r\n\rBabs brings you a third pitcher of ale. You give Babs 500 gold pieces"
                  "\n\rYou sit there for about an hour and drink your ale. You feel drunk."
                  "\n\r\n\rYou are not going to be any good for the rest of the day."),
      std::string::npos);
  EXPECT_NE(sent().find("Returning to Test Board"), std::string::npos);
  // The rest of the file is compared whole, so exactly these two entries, colour codes still in
  // them, may follow the day line.
  EXPECT_EQ(
      news(),
      "~!Bob ~2got drunk and had to sleep it off.\r\n~2Maybe ~!Bob ~2won't drink so much next time!\r\n");
  EXPECT_EQ(players().at(0).money, 500u);  // saved by the exit handler
}

TEST_F(PubVisit, TheThirdSteakEndsTheVisitWithoutNews) {
  // 1500 is exactly three dinners, so the third is paid with the last 500 and the purse ends at 0.
  write_bob(1500);
  keys(" ppe e e");
  EXPECT_EQ(play(), 0);
  EXPECT_NE(sent().find("\f\n\r\n\rBabs brings you a steak dinner. You give Babs 500 gold pieces."
                        "\n\rYou sit there for about an hour and eat your steak. You feel great."
                        "\n\r\n\rYour armor power goes up 2 for this time on only." +
                        kPressAnyKey),
            std::string::npos)
      << sent();
  EXPECT_NE(sent().find(
                "\f\n\r\n\rBabs brings you a second steak dinner. You give Babs 500 gold pieces."
                "\n\rYou sit there for about an hour and eat your steak. You feel a little stuffed."
                "\n\r\n\rI guess you ate a little too much.\n\rYour armor power goes down 2 " +
                kPressAnyKey),
            std::string::npos);
  EXPECT_NE(
      sent().find("\f\n\r\n\rBabs brings you a third steak dinner. You give Babs 500 gold pieces."
                  "\n\rYou sit there for about an hour and eat your steak. You feel sick."
                  "\n\r\n\rYou are not going to be any good for the rest of the day."),
      std::string::npos);
  // Empty means that the file holds the day line and nothing after it.
  EXPECT_EQ(news(), "");
  EXPECT_EQ(players().at(0).money, 0u);
}

TEST_F(PubVisit, TheTalkWallIsReadInThePub) {
  write_bob(100);
  write_file("zorvtalk.txt", "~!Al says \"hello\"\r\n");
  keys(" ppt nrq ");
  EXPECT_EQ(play(), 0);
  // The search text starts after the ~! colour code, so it does not depend on how the colour of
  // the name is sent.
  EXPECT_NE(sent().find("Al says \"hello\""), std::string::npos) << sent();
}

// The points of each toss a caller saw, in order, and whose they were.
struct Toss {
  bool babs;
  int points;
};
std::vector<Toss> tosses_seen(const std::string& sent) {
  // Group 1 is the thrower, group 2 the outcome and group 3 the digit of a plain hit. The bare
  // "miss" matches both "You miss" and "Babs missess", and group 2 is then just "miss" for either.
  // Static, so the pattern is built once.
  static const std::regex kToss(
      "(You|Babs) toss(?:es)? the dart at the dart board\\.\n\r(?:You|Babs) "
      "(miss|hit(?:s)? the bull's eye|hit(?:s)? the board for ([0-9]))");
  std::vector<Toss> seen;
  for (auto m = std::sregex_iterator(sent.begin(), sent.end(), kToss); m != std::sregex_iterator();
       ++m) {
    const std::string what = (*m)[2];
    // Group 3 is filled only by a hit on the board, so the number is read last, when a miss (0)
    // and a bull's eye (5) are ruled out; std::stoi would throw on an empty group.
    const int points = what == "miss"                           ? 0
                       : what.find("bull") != std::string::npos ? 5
                                                                : std::stoi((*m)[3]);
    seen.push_back({(*m)[1] == "Babs", points});
  }
  return seen;
}

// A quick hand: every key of the game within the same second of the clock. The tosses
// must still be drawn one by one, not all alike, or every turn is a tie and Babs wins.
TEST_F(PubVisit, TossesWithinOneSecondAreDrawnEachAnew) {
  write_bob(1000);
  keys(" pp", 300);
  // The spaces answer the pauses after the coin, the tosses and the result. Those left over fall
  // to the pub's menu, which stays until the r.
  keys("p100\r" + std::string(80, ' ') + "rq ", 0);
  EXPECT_EQ(play(), 0);
  const std::vector<Toss> seen = tosses_seen(sent());
  // With at most 5 points a toss a side needs five tosses to reach 21 from 0, so a whole game
  // shows ten or more. Stopping here on fewer keeps the counts below from being judged on a game
  // that was not played.
  ASSERT_GE(seen.size(), 8u) << sent();
  int ties = 0, turns = 0, differ_from_last = 0;
  // Tosses 0 and 1 make the first turn, 2 and 3 the second, and so on, so an odd k compares the
  // two sides within one turn. An even k compares the last toss of one turn with the first of the
  // next and counts only towards differ_from_last.
  for (size_t k = 1; k < seen.size(); ++k) {
    if (seen[k].points != seen[k - 1].points) ++differ_from_last;
    if (k % 2 == 1) {
      ++turns;
      if (seen[k].points == seen[k - 1].points) ++ties;
    }
  }
  // If the draws repeated within the second, nothing would differ from the toss before it and ties
  // would equal turns; one differing pair and one turn that is not level are enough to pass.
  EXPECT_GT(differ_from_last, 0) << sent();
  EXPECT_LT(ties, turns) << sent();
}

// The pub's operations called directly, for a level-2 caller.
class Pub : public DirectCall {
 public:
  void SetUp() override {
    DirectCall::SetUp();
    auto u = make_player("Ann Smith", "~!Bob", 0);
    u.level = 2;
    u.money = 1000;
    table({u});
    // The operations are called without a visit, so the level is set here in the shared state as
    // well as in the record.
    g.level_ = 2;
  }
  void TearDown() override {
    // The source installed by draws_where is a member of this fixture, so it has to be taken out
    // before the fixture goes; otherwise later draws would go through a dangling pointer.
    set_random_source(nullptr);
    DirectCall::TearDown();
  }
  // Every random draw from now on is the same number, the first that satisfies `wanted`.
  void draws_where(bool (*wanted)(int draw)) {
    // Counts up from 0 in the very field that next() returns, so the number found is already in
    // place when the loop ends: r % 6 == 5 gives 5. The condition must be one that some number
    // meets, or the loop does not stop.
    for (same.number = 0; !wanted(same.number); ++same.number) {
    }
    set_random_source(&same);
  }
  // Unlike the news of a whole visit, no day line is cut off here: the file holds just what the
  // operation wrote, and a missing file counts as no news.
  std::string news() const { return file_exists("zorvnews.txt") ? read_file("zorvnews.txt") : ""; }

  // Draws one number whatever the seed.
  struct SameNumber : RandomSource {
    void seed(unsigned) override {}
    int next() override { return number; }
    int number = 0;
  } same;
};

TEST_F(Pub, ExactlyThePriceBuysOneLessDoesNot) {
  rec().money = 499;
  keys(" ");
  drink_ale();
  // The whole output is compared, which fixes that the refusal of ale ends without the key prompt
  // while the refusal of a steak below ends with it.
  EXPECT_EQ(sent(), "\f\n\r\n\rYou don't have enough gold to buy ale.");
  EXPECT_EQ(g.ale, 0);
  EXPECT_EQ(g.extra, 0);
  EXPECT_EQ(rec().money, 499u);
  // The output builds up from call to call, so it is emptied before the next exact comparison.
  caller.sent.clear();
  keys(" ");
  eat_steak();
  EXPECT_EQ(sent(), "\f\n\r\n\rYou don't have enough gold to buy a steak." + kPressAnyKey);
  EXPECT_EQ(g.steak, 0);
  rec().money = 500;
  keys("  ");
  drink_ale();
  EXPECT_EQ(g.ale, 1);
  // Ale raises g.extra and steak g.extra1, each by the level, here 2.
  EXPECT_EQ(g.extra, 2);
  EXPECT_EQ(rec().money, 0u);
  rec().money = 500;
  eat_steak();
  EXPECT_EQ(g.steak, 1);
  EXPECT_EQ(g.extra1, 2);
  EXPECT_EQ(rec().money, 0u);
}

TEST_F(Pub, TheSecondServingTakesTheBonusAway) {
  // Four servings at 500 use up the 2000 exactly. Each bonus goes from 0 to 2 and back to 0, while
  // the counters of servings stay at 2.
  rec().money = 2000;
  keys("    ");
  drink_ale();
  drink_ale();
  EXPECT_EQ(g.ale, 2);
  EXPECT_EQ(g.extra, 0);
  eat_steak();
  eat_steak();
  EXPECT_EQ(g.steak, 2);
  EXPECT_EQ(g.extra1, 0);
  EXPECT_EQ(rec().money, 0u);
}

// Three games (a bull's eye every toss: five turns each, level, so Babs wins), then the
// fourth is refused and nothing changes.
TEST_F(Pub, AFourthDartsGameIsRefused) {
  for (int game = 1; game <= 3; ++game) {
    SCOPED_TRACE(game);
    // Twelve spaces fit one game exactly: the coin, ten tosses and the result. Nothing is left
    // over to answer the pauses of the next game.
    keys("10\r" + std::string(12, ' '));
    draws_where([](int r) { return r % 6 == 5; });
    play_darts();
    EXPECT_EQ(g.games, game);
    // The scores are not reset in this loop, so 25 after the second and third games also shows
    // that each began again at 0.
    EXPECT_EQ(g.babs_points, 25);
  }
  // Three lost wagers of 10 from 1000.
  EXPECT_EQ(rec().money, 970u);
  caller.sent.clear();
  keys(" ");
  play_darts();
  EXPECT_EQ(sent(),
            "\f\n\r\n\rYou ask Babs if she wants to play darts."
            "\n\rShe replies, \"My break is over. I can't play now. Maybe tommorow.\"" +
                kPressAnyKey);
  EXPECT_EQ(rec().money, 970u);
  EXPECT_EQ(g.games, 3);
}

// Both sides at 20 and every draw the same: both toss the same points, so the game ends
// level after one turn, whoever throws first.
TEST_F(Pub, EqualScoresGoToBabs) {
  for (bool babs_first : {true, false}) {
    SCOPED_TRACE(babs_first);
    g.babs_points = g.your_points = 20;
    // With both flags at 0 the scores of 20 set above are kept. The first game leaves the flags at
    // 1, which would make the second one start from 0.
    g.game_ = g.game_1 = 0;
    rec().money = 1000;
    caller.sent.clear();
    ::unlink("zorvnews.txt");
    keys("100\r    ");
    // The same draw decides the coin and the points. For Babs first it is 2: even, so she wins the
    // coin, and both go from 20 to 22. Otherwise it is 1: odd, so the caller begins, and both
    // reach 21.
    if (babs_first)
      draws_where([](int r) { return r % 2 == 0 && r % 6 != 0; });
    else
      draws_where([](int r) { return r % 2 == 1; });
    play_darts();
    EXPECT_EQ(g.babs_points, g.your_points);
    EXPECT_GE(g.babs_points, 21);
    EXPECT_NE(sent().find(std::string("You flip a coin to see who will go first. ") +
                          (babs_first ? "Babs wins." : "You win.")),
              std::string::npos);
    EXPECT_NE(sent().find("\n\rBabs win. You pay her 100 gold pieces." + kPressAnyKey),
              std::string::npos)
        << sent();
    EXPECT_EQ(rec().money, 900u);
    EXPECT_EQ(news(), "~=Babs beats ~!Bob ~=at darts for 100 gold pieces.\r\n");
    EXPECT_EQ(g.game_, 1);
    EXPECT_EQ(g.game_1, 1);
  }
  // The count of games is left alone between the two rounds, so it must have reached 2.
  EXPECT_EQ(g.games, 2);
}

// Babs throws first and reaches 21; the caller passes her in the same turn and wins.
TEST_F(Pub, TheSecondThrowerCanStillWinTheTurn) {
  g.babs_points = 19;
  g.your_points = 20;
  keys("100\r    ");
  // The first such number is 2: the coin goes to Babs, she reaches 19 + 2 = 21, and the caller
  // still gets his toss and makes 20 + 2 = 22. Ending the game at her 21 would give her the wager.
  draws_where([](int r) { return r % 2 == 0 && (r % 6 == 2 || r % 6 == 4); });
  play_darts();
  EXPECT_GE(g.babs_points, 21);
  EXPECT_EQ(g.your_points, g.babs_points + 1);
  EXPECT_NE(
      sent().find("\n\r\n\rYou flip a coin to see who will go first. Babs wins." + kPressAnyKey),
      std::string::npos)
      << sent();
  EXPECT_NE(sent().find("\n\rYou win. Babs pays you 100 gold pieces." + kPressAnyKey),
            std::string::npos);
  EXPECT_EQ(rec().money, 1100u);
  EXPECT_EQ(news(), "~!Bob ~=beats Babs at darts for 100 gold pieces.\r\n");
}

TEST_F(Pub, WagersAreCutToTheGoldOnHandThenToFiveHundred) {
  // Each case gives the purse, the typed wager, the wager really played and part of Babs's answer.
  // The last one shows the order of the cuts: -1 is taken as more than the purse and becomes 2000,
  // which is then cut to 500.
  struct Case {
    uint32_t money;
    const char* typed;
    uint32_t wager;
    const char* shown;
  } cases[] = {
      {300, "0", 0,
       "\n\r\n\rBabs replies, \"0 gold pieces is fine. We will play for that.\""
       "\n\rBabs says, \"The first one to reach 21 points wins.\""},
      {300, "300", 300,
       "\n\r\n\rBabs replies, \"300 gold pieces is fine. We will play for that.\""},
      {300, "1000", 300,
       "\n\r300 gold pieces is all you have. You will play for that."
       "\n\r\n\rBabs replies, \"300 gold pieces is fine."},
      {300, "-5", 300, "\n\r300 gold pieces is all you have. You will play for that."},
      {2000, "501", 500,
       "\n\r\n\rBabs says, \"OH NO!  501 is way too much.\""
       "\n\r\n\r=The max bet the house will allow is 500 gold pieces. We will play for that."
       "\n\r\n\rBabs replies, \"the first one to reach 21 points wins\""},
      {2000, "-1", 500,
       "\n\r2000 gold pieces is all you have. You will play for that."
       "\n\r\n\rBabs says, \"OH NO!  2000 is way too much.\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    g.babs_points = g.your_points = 20;
    g.game_ = g.game_1 = 0;
    // There are more cases than the three games a run allows, so the count starts again for each.
    g.games = 0;
    rec().money = c.money;
    caller.sent.clear();
    keys(std::string(c.typed) + "\r    ");
    // The draw is 1, which takes both sides from 20 to 21 in a single turn. The level score loses
    // the wager to Babs, so the fall of the purse shows the sum that was played for.
    draws_where([](int r) { return r % 6 != 0; });
    play_darts();
    EXPECT_NE(
        sent().find(
            "\n\rShe replies, \"Yes I am on break now. How much do you want to play for?\" ->" +
            std::string(c.typed) + "\n\r"),
        std::string::npos);
    EXPECT_NE(sent().find(c.shown), std::string::npos) << sent();
    EXPECT_EQ(rec().money, c.money - c.wager);  // level scores: Babs wins the wager
  }
}

// After a game each side's next toss starts its score at 0. Until Babs's first toss of
// the new game her last score is still the one shown.
TEST_F(Pub, ANewGameStartsBothScoresAtZero) {
  // Flags of 1 mark the scores as left from a finished game. If the 20s were kept, the first
  // bull's eye would already take a side to 25.
  g.game_ = g.game_1 = 1;
  g.babs_points = g.your_points = 20;
  keys("5\r" + std::string(40, ' '));
  // The draw is 5: odd, so the caller throws first, and that is why Babs's old 20 can still be
  // seen beside his new 5.
  draws_where([](int r) { return r % 6 == 5 && r % 2 == 1; });
  play_darts();
  // Five points a toss from 0: 5, 10, 15, 20, 25 for both.
  EXPECT_EQ(g.your_points, 25);
  EXPECT_EQ(g.babs_points, 25);
  EXPECT_EQ(count_sent("You hit the bull's eye for 5 points."), 5u);
  EXPECT_NE(
      sent().find(
          "\n\r\n\r\n\r\n\r\n\rYou toss the dart at the dart board.\n\rYou hit the bull's eye for 5 points."
          "\n\r\n\r\n\r\n\r\n\rYour points 5\n\rBabs points 20" +
          kPressAnyKey),
      std::string::npos)
      << sent();
  EXPECT_NE(
      sent().find(
          "\n\rBabs tosses the dart at the dart board.\n\rBabs hits the bull's eye for 5 points."
          "\n\r\n\r\n\r\n\r\n\rYour points 5\n\rBabs points 5" +
          kPressAnyKey),
      std::string::npos);
}

TEST_F(Pub, TheTossTexts) {
  struct Case {
    int throw_;
    const char* babs;
    const char* you;
  } cases[] = {
      {0, "\n\rBabs missess the board completely.", "\n\rYou miss the board completely."},
      {3, "\n\rBabs hits the board for 3 points.", "\n\rYou hit the board for 3 points."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.throw_);
    // draws_where takes a plain function pointer, so its lambda cannot capture c; a static local
    // can be used without a capture.
    static int want;
    want = c.throw_;
    g.babs_points = 4;
    g.your_points = 7;
    caller.sent.clear();
    keys("  ");
    draws_where([](int r) { return r % 6 == want; });
    // The argument is the other side's score, used for the display, while the thrower's own score
    // comes from the shared state: 4 + 3 = 7 for the second case.
    EXPECT_EQ(babs_toss(7), 4 + c.throw_);
    EXPECT_EQ(sent(), "\n\r\n\r\n\r\n\r\n\rBabs tosses the dart at the dart board." +
                          std::string(c.babs) +
                          "\n\r\n\r\n\r\n\r\n\rYour points 7\n\rBabs points " +
                          std::to_string(4 + c.throw_) + kPressAnyKey);
    caller.sent.clear();
    EXPECT_EQ(your_toss(4), 7 + c.throw_);
    EXPECT_EQ(sent(), "\n\r\n\r\n\r\n\r\n\rYou toss the dart at the dart board." +
                          std::string(c.you) + "\n\r\n\r\n\r\n\r\n\rYour points " +
                          std::to_string(7 + c.throw_) + "\n\rBabs points 4" + kPressAnyKey);
  }
}

// Darts winnings cannot be refused: they stop at the most a purse holds.
TEST_F(Pub, DartsWinningsStopAtTheMostGold) {
  g.babs_points = 19;
  g.your_points = 20;
  // A purse 50 below the limit has room for only half of the 100 won. The message still names the
  // full 100, but the record stops at kMostGold.
  rec().money = kMostGold - 50;
  keys("100\r    ");
  draws_where([](int r) { return r % 2 == 0 && (r % 6 == 2 || r % 6 == 4); });
  play_darts();
  EXPECT_NE(sent().find("\n\rYou win. Babs pays you 100 gold pieces."), std::string::npos);
  EXPECT_EQ(rec().money, kMostGold);
}

}  // namespace
