// The treasures' names and the jewel keeper, called directly as the monster fights do.
#include "game/hills/jewels.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/core/gold.h"
#include "game/testing/direct_call.h"
#include "game/village/shops.h"

namespace {

// Each string starts as "before", so a level outside 1 to 12 can be seen to leave it untouched.
TEST(NewJewel, TheTwelveTreasuresAndOtherLevels) {
  const char* names[] = {"Sapphire", "Aquamarine", "Ruby",  "Emerald", "Amethyst", "Onyx",
                         "Garnet",   "Opal",       "Topaz", "Diamond", "Spinet",   "Vaelbrand"};
  for (int lev = 1; lev <= 12; ++lev) {
    std::string jew = "before";
    EXPECT_EQ(new_jewel(jew, lev), 0);
    EXPECT_EQ(jew, names[lev - 1]);
  }
  for (int lev : {0, 13, -1}) {
    std::string jew = "before";
    new_jewel(jew, lev);
    EXPECT_EQ(jew, "before") << lev;
  }
}

// Fixture with one player on level 3 who has finished the quest and carries the Ruby. His armor 5
// makes the offer price_of(6), which is the 28234 gold the tests below expect.
class JewelKeeper : public DirectCall {
 public:
  void SetUp() override {
    DirectCall::SetUp();
    auto u = make_player("Ann Smith", "~!Bob", 0);
    u.level = 3;
    u.weapon = 3;
    u.armor = 5;
    u.money = 1000;
    u.jewel = 1;
    // seen_1 and seen_6 are set as well, to show that a sale leaves them alone.
    u.seen_1 = u.seen_2 = u.seen_3 = u.seen_4 = u.seen_5 = u.seen_6 = 1;
    table({u});
  }
};

// The cases cover a dearer armor, a dearer weapon, a tie, and weapon 15, whose next price is
// number 16.
TEST_F(JewelKeeper, OffersTheDearerOfTheNextWeaponAndArmor) {
  struct {
    int16_t weapon, armor;
    long offer;
  } cases[] = {
      {3, 5, price_of(6)}, {9, 2, price_of(10)}, {4, 4, price_of(5)}, {15, 1, price_of(16)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offer);
    rec().weapon = c.weapon;
    rec().armor = c.armor;
    // The sale before has added gold, so each case starts again from 1000.
    rec().money = 1000;
    caller.sent.clear();
    keys("y ");
    jewel_keeper();
    EXPECT_EQ(rec().money, 1000u + static_cast<uint32_t>(c.offer));
    // A line break in the game's text reaches the caller as "\n\r", which is why the expected
    // texts here are written that way.
    EXPECT_NE(sent().find("for " + std::to_string(c.offer) + " gold \n\r\n\rpieces."),
              std::string::npos);
  }
}

TEST_F(JewelKeeper, SellingUndoesTheLevelsQuest) {
  // The x is no answer and brings the speech again, y sells, and the space ends the closing pause.
  keys("xy ");
  EXPECT_EQ(jewel_keeper(), 0);
  const std::string speech =
      "\n\rYou run into the Keeper of the Jewels. He says, \"I have been looking all over\n\rfor you.\""
      "\n\r\n\r\"Why,\" you ask, \"have I done anything wrong? I have gotten my Ruby\n\rfair and square.\""
      "\n\r\n\r\"No,\" he says, \"you haven't done anything wrong. My problem is with the king.\n\r"
      "You see I have to pay much more then I am offering you to the king to get\n\r"
      " the Ruby back so I can put it in its proper place.\""
      "\n\r\n\r\"So, I would like to buy the Ruby you have here and now for 28234 gold \n\r\n\r"
      "pieces. Is it a deal?\" [Y/N] ->";
  size_t first = sent().find(speech);
  ASSERT_NE(first, std::string::npos) << sent();
  EXPECT_NE(sent().find(speech, first + 1), std::string::npos);  // shown again after the x
  EXPECT_NE(sent().find("\n\r\n\r\"Good\" Says the Jewel Keeper. \"Here is 28234 for the Ruby.\""
                        "\n\r\n\rPress any key to continue"),
            std::string::npos);
  const user_base& u = rec();
  EXPECT_EQ(u.money, 1000u + 28234u);
  EXPECT_EQ(u.jewel, 0);
  // The flags hold 0 or 1, so a sum of 0 means that all four are clear.
  EXPECT_EQ(u.seen_2 + u.seen_3 + u.seen_4 + u.seen_5, 0);
  EXPECT_EQ(u.seen_1, 1);
  EXPECT_EQ(u.seen_6, 1);
  EXPECT_EQ(u.weapon, 3);
  EXPECT_EQ(u.armor, 5);
}

TEST_F(JewelKeeper, NoKeepsEverything) {
  const user_base before = rec();
  keys("n");
  jewel_keeper();
  // Compares the whole record byte by byte, so a change to any field at all would fail the test.
  EXPECT_EQ(std::memcmp(&before, &rec(), sizeof before), 0);
  EXPECT_EQ(sent().find("Good"), std::string::npos);
}

// A purse without room for the offer cannot take it: the keeper keeps his gold and the
// caller his jewel and his quest.
TEST_F(JewelKeeper, APurseWithoutRoomKeepsTheJewel) {
  // The offer is 28234: the first purse is one gold piece short of room for it, the second is
  // already full.
  for (uint32_t money : {kMostGold - 28233u, kMostGold}) {
    SCOPED_TRACE(money);
    rec().money = money;
    // Copied after the money is set, so the comparison covers only what jewel_keeper does.
    const user_base before = rec();
    caller.sent.clear();
    keys("y ");
    jewel_keeper();
    EXPECT_EQ(std::memcmp(&before, &rec(), sizeof before), 0);
    EXPECT_NE(sent().find("\n\r\n\r\"You can't carry that much more gold,\" Says the Jewel Keeper. "
                          "\"Keep the Ruby.\"\n\r\n\rPress any key to continue"),
              std::string::npos)
        << sent();
    EXPECT_EQ(sent().find("Good"), std::string::npos);
  }
  // The sale fills the purse to exactly kMostGold, which shows that the limit itself is still
  // allowed.
  rec().money = kMostGold - 28234u;  // just room
  keys("y ");
  jewel_keeper();
  EXPECT_EQ(rec().money, kMostGold);
  EXPECT_EQ(rec().jewel, 0);
}

}  // namespace
