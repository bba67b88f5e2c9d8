// The game's draws from the real generator, on a clock that stands still: quick keys
// within one second must still meet every monster and land different blows.
#include "game/core/random.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

#include "door/testing/fake_clock.h"
#include "game/core/state.h"
#include "game/hills/combat.h"
#include "game/testing/quest_call.h"

namespace {

class Draws : public ::testing::Test {
 public:
  void SetUp() override {
    reset_game_state();
    set_random_source(nullptr);
    set_clock(&clock);
  }
  void TearDown() override {
    set_clock(nullptr);
    reset_game_state();
  }
  // The first `count` encounter draws of a visit, with 12 monsters.
  static std::vector<int> encounters(int count) {
    std::vector<int> drawn;
    for (int k = 0; k < count; ++k) drawn.push_back(encounter_draw(draw_rand(), 12));
    return drawn;
  }

  FakeClock clock{1772893800};  // 7 March 2026, 14:30, and it stays there
};

TEST_F(Draws, EncountersWithinOneSecondReachEveryDraw) {
  const std::vector<int> drawn = encounters(300);
  const std::set<int> met(drawn.begin(), drawn.end());
  EXPECT_EQ(met.size(), 12u);  // 3 to 14: nine monsters, the king, the keeper, the magician
  EXPECT_EQ(*met.begin(), 3);
  EXPECT_EQ(*met.rbegin(), 14);
}

TEST_F(Draws, ExchangesOfBlowsWithinOneSecondDiffer) {
  std::set<std::array<int, 4>> exchanges;
  for (int k = 0; k < 50; ++k) {
    std::array<int, 4> n{};
    draw_blow_numbers(n.data());
    for (int x : n) {
      EXPECT_GE(x, 0);
      EXPECT_LE(x, 4);
    }
    exchanges.insert(n);
  }
  EXPECT_GT(exchanges.size(), 25u);  // of 625 possible, 50 draws seldom meet twice
}

// Each visit seeds anew: two visits at the same moment do not meet the same monsters.
TEST_F(Draws, TwoVisitsAtTheSameSecondDrawApart) {
  const std::vector<int> first = encounters(20);
  reset_game_state();
  EXPECT_NE(encounters(20), first);
}

// A test's source still chooses every draw, and is told where each one begins.
TEST_F(Draws, AScriptedSourceChoosesEveryDraw) {
  ScriptedRandom scripted;
  set_random_source(&scripted);
  scripted.queue({7, 1, 2, 3, 4});
  EXPECT_EQ(draw_rand(), 7);
  int n[4];
  draw_blow_numbers(n);
  EXPECT_EQ(std::vector<int>(n, n + 4), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(scripted.seeds, 2);
  set_random_source(nullptr);
}

}  // namespace
