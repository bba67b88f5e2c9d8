// The healer and the magician, called directly as the hills and the fights do.
#include "game/hills/healer.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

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

// One visit to the healer: the caller's state before (what is left empty stays as the
// fixture has it: level 1, 30 of 30 hit points, 500 gold), his keys, what he is told and
// what he has after.
struct HealCase {
  const char* name;
  std::optional<int> level;
  std::optional<int16_t> hitpt;
  std::optional<std::uint32_t> money;
  const char* keys;
  std::vector<const char*> said;
  int16_t hitpt_after;
  std::uint32_t money_after;
};

void PrintTo(const HealCase& c, std::ostream* os) { *os << c.name; }

// A point costs 5 gold; H heals all that is missing, S asks how many. Each case: its name;
// level, hit points and gold before; keys; texts told; hit points and gold after.
const HealCase kHealCases[] = {
    {"FullHitPointsHealNothing", {}, {}, {}, "h ", {"\n\n0 hit point healed."}, 30, 500},
    {"TwelveGoldForTenPointsHealsTwo",
     {},
     20,
     12,
     "h ",
     {"\n\nYou only have enough gold to heal 2 hit points", "\n\n2 hit point healed."},
     22,
     2},
    {"MoreAskedThanMissingHealsOnlyTheMissing",
     {},
     20,
     {},
     "s50\r ",
     {"\n\nYou can only heal 10  \n\n10 hit point healed."},
     30,
     450},
    {"SomePointsAsAsked",
     {},
     10,
     {},
     "s7\r ",
     {"\n\n7 hit point healed.", "Press any key to continue"},
     17,
     465},
    // A negative amount heals what the gold pays for, up to full.
    {"ANegativeAmountWith500GoldHealsToFull", {}, 20, 500, "s-5\r ", {}, 30, 450},
    {"ANegativeAmountWith30GoldHealsSix", {}, 20, 30, "s-5\r ", {}, 26, 0},
    {"ANegativeAmountWith163840GoldHealsToFull", {}, 20, 163840, "s-5\r ", {}, 30, 163790},
    {"ANegativeAmountWith4000000000GoldHealsToFull",
     {},
     20,
     4000000000u,
     "s-5\r ",
     {},
     30,
     3999999950u},
    {"AMuchRicherPlayerHealingAllPaysFivePerPoint",
     10,
     1,
     200000,
     "h ",
     {},
     300,
     200000u - 299 * 5},
    {"HitPointsAboveFullAreLoweredFirstAndOtherKeysLeave", {}, 45, {}, "x", {}, 30, 500},
};

class Healer : public QuestCall, public testing::WithParamInterface<HealCase> {};

TEST_P(Healer, Visit) {
  const HealCase& c = GetParam();
  if (c.level) level(*c.level);
  if (c.hitpt) rec().hitpt = *c.hitpt;
  if (c.money) rec().money = *c.money;
  keys(c.keys);
  heal_a();
  for (const char* text : c.said) EXPECT_TRUE(said(text)) << text;
  EXPECT_EQ(rec().hitpt, c.hitpt_after);
  EXPECT_EQ(rec().money, c.money_after);
}

INSTANTIATE_TEST_SUITE_P(Visits, Healer, testing::ValuesIn(kHealCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One offer of the magician's cloak to a level-seven caller, for whom it costs 3500 gold.
struct CloakCase {
  const char* name;
  std::uint32_t money;
  const char* keys;
  std::vector<const char*> said;
  std::uint32_t money_after;
  int cloak_after;
};

void PrintTo(const CloakCase& c, std::ostream* os) { *os << c.name; }

// Each case: its name; gold before; keys; texts told; gold and cloak after.
const CloakCase kCloakCases[] = {
    {"ALevelSevenCloakCosts3500AndExactly3500BuysIt",
     3500,
     "y ",
     {"\n\nThe price is just 3500 gold pieces. Do you want the cloak? Y/[N] ->",
      "\n\n\"Good,\" says the magician,\"you bought you a magic cloak.\""},
     0,
     1},
    {"TooLittleGoldBuysNothing",
     3499,
     "Y ",
     {"\n\nYou don't have enough gold to buy the magic cloak"},
     3499,
     0},
    {"AnotherAnswerBuysNothing", 9999, "n", {}, 9999, 0},
};

class Magician : public QuestCall, public testing::WithParamInterface<CloakCase> {};

TEST_P(Magician, OffersTheCloak) {
  const CloakCase& c = GetParam();
  level(7);
  rec().money = c.money;
  keys(c.keys);
  magic_cloak();
  for (const char* text : c.said) EXPECT_TRUE(said(text)) << text;
  EXPECT_EQ(rec().money, c.money_after);
  EXPECT_EQ(rec().cloak, c.cloak_after);
}

INSTANTIATE_TEST_SUITE_P(Offers, Magician, testing::ValuesIn(kCloakCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
