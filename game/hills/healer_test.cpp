// The healer and the magician, called directly as the hills and the fights do.
#include "game/hills/healer.h"

#include <gtest/gtest.h>

#include "game/testing/quest_call.h"

namespace {

TEST(HealPoints, ThirtyTwoBitRules) {
  struct {
    std::int32_t requested, missing;
    std::uint32_t money;
    bool gold_short;
    std::int32_t amount, points;
  } cases[] = {
      {10, 10, 1000, false, 10, 10},
      {10, 10, 12, true, 2, 2},
      {50, 10, 1000, false, 50, 10},
      {-5, 10, 1000, true, 200, 10},
      {-5, 10, 30, true, 6, 6},
      {0, 10, 1000, false, 0, 0},
      {10, 0, 1000, false, 10, 0},
      // 163,840 gold pays for 32,768 points: past what 16 bits hold.
      {-1, 300, 163840, true, 32768, 300},
      {999, 300, 4000000000u, false, 999, 300},
      {-1, 300, 4000000000u, true, 800000000, 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.requested << " of " << c.missing << " with " << c.money);
    const Healing h = heal_points(c.requested, c.missing, c.money);
    EXPECT_EQ(h.gold_short, c.gold_short);
    EXPECT_EQ(h.amount, c.amount);
    EXPECT_EQ(h.points, c.points);
  }
}

using Healer = QuestCall;

TEST_F(Healer, FullHitPointsHealNothing) {
  keys("h ");
  heal_a();
  EXPECT_TRUE(said("\n\n0 hit point healed."));
  EXPECT_EQ(rec().money, 500u);
  EXPECT_EQ(rec().hitpt, 30);
}

TEST_F(Healer, TwelveGoldForTenPointsHealsTwo) {
  rec().hitpt = 20;
  rec().money = 12;
  keys("h ");
  heal_a();
  EXPECT_TRUE(said("\n\nYou only have enough gold to heal 2 hit points"));
  EXPECT_TRUE(said("\n\n2 hit point healed."));
  EXPECT_EQ(rec().hitpt, 22);
  EXPECT_EQ(rec().money, 2u);
}

TEST_F(Healer, MoreAskedThanMissingHealsOnlyTheMissing) {
  rec().hitpt = 20;
  keys("s50\r ");
  heal_a();
  EXPECT_TRUE(said("\n\nYou can only heal 10  \n\n10 hit point healed."));
  EXPECT_EQ(rec().hitpt, 30);
  EXPECT_EQ(rec().money, 450u);
}

TEST_F(Healer, SomePointsAsAsked) {
  rec().hitpt = 10;
  keys("s7\r ");
  heal_a();
  EXPECT_TRUE(said("\n\n7 hit point healed."));
  EXPECT_TRUE(said("Press any key to continue"));
  EXPECT_EQ(rec().hitpt, 17);
  EXPECT_EQ(rec().money, 465u);
}

TEST_F(Healer, ANegativeAmountHealsWhatTheGoldPaysUpToFull) {
  struct {
    std::uint32_t money;
    int16_t hitpt_after;
    std::uint32_t money_after;
  } cases[] = {{500, 30, 450}, {30, 26, 0}, {163840, 30, 163790}, {4000000000u, 30, 3999999950u}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.money);
    rec().hitpt = 20;
    rec().money = c.money;
    keys("s-5\r ");
    heal_a();
    EXPECT_EQ(rec().hitpt, c.hitpt_after);
    EXPECT_EQ(rec().money, c.money_after);
  }
}

TEST_F(Healer, AMuchRicherPlayerHealingAllPaysFivePerPoint) {
  level(10);
  rec().hitpt = 1;
  rec().money = 200000;
  keys("h ");
  heal_a();
  EXPECT_EQ(rec().hitpt, 300);
  EXPECT_EQ(rec().money, 200000u - 299 * 5);
}

TEST_F(Healer, HitPointsAboveFullAreLoweredFirstAndOtherKeysLeave) {
  rec().hitpt = 45;
  keys("x");
  heal_a();
  EXPECT_EQ(rec().hitpt, 30);
  EXPECT_EQ(rec().money, 500u);
}

using Magician = QuestCall;

TEST_F(Magician, ALevelSevenCloakCosts3500AndExactly3500BuysIt) {
  level(7);
  rec().money = 3500;
  keys("y ");
  magic_cloak();
  EXPECT_TRUE(said("\n\nThe price is just 3500 gold pieces. Do you want the cloak? Y/[N] ->"));
  EXPECT_TRUE(said("\n\n\"Good,\" says the magician,\"you bought you a magic cloak.\""));
  EXPECT_EQ(rec().money, 0u);
  EXPECT_EQ(rec().cloak, 1);
}

TEST_F(Magician, TooLittleGoldOrAnotherAnswerBuysNothing) {
  level(7);
  rec().money = 3499;
  keys("Y ");
  magic_cloak();
  EXPECT_TRUE(said("\n\nYou don't have enough gold to buy the magic cloak"));
  EXPECT_EQ(rec().cloak, 0);
  rec().money = 9999;
  keys("n");
  magic_cloak();
  EXPECT_EQ(rec().cloak, 0);
  EXPECT_EQ(rec().money, 9999u);
}

}  // namespace
