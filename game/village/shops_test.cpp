// The armor and weapon shops: the price list, the trade-in and the purchase.
#include "game/village/shops.h"

#include <gtest/gtest.h>

#include "game/testing/session.h"
#include "records/field.h"

namespace {

// A plain caller (no colour sequences), so the screens read as text; the door sends a
// line feed as LF CR.
class Shops : public Session {
 public:
  void SetUp() override {
    Session::SetUp();
    caller_answers_ansi(false);
  }
  static user_base bob() {
    auto u = make_player("Ann Smith", "~!Bob", 0);
    u.date = 7;
    return u;
  }
  // Enters the village, then `shop_keys`, then sleeps under a tree; returns the record.
  user_base visit(const user_base& u, const std::string& shop_keys) {
    // The shop keys must bring the caller back to the village, or the closing q would be taken by
    // the shop. The record returned is read from the player file after the run, so it shows what
    // was saved.
    write_players({u});
    keys(" p" + shop_keys + "q ");
    EXPECT_EQ(play(), 0);
    return players().at(0);
  }
};

TEST(PriceOf, TheListAndNumbersOutsideIt) {
  // The index is the item number, and 0 stands for no item.
  const long want[16] = {0,     500,   3750,  8875,  14937, 21468,  28234,  35117,
                         42058, 49029, 56014, 63007, 70003, 125000, 500000, 1000000};
  for (int n = 0; n <= 15; ++n) EXPECT_EQ(price_of(n), want[n]) << n;
  EXPECT_EQ(price_of(-3), 0);
  // Past 15 the rule goes on from item 12's price, not from the fixed prices.
  EXPECT_EQ(price_of(16),
            3500L * 15 + (3500L * 14 + (3500L * 13 + (3500L * 12 + 70003 / 2) / 2) / 2) / 2);
}

// The text must not be longer than the width, or the unsigned subtraction would wrap to a huge
// count.
std::string pad(const std::string& text, size_t width) {
  return text + std::string(width - text.size(), ' ');
}

TEST_F(Shops, TheArmorListThenTheOffer) {
  auto u = bob();
  u.armor = 3;
  u.money = 100000;
  // Item 5 is better than the held 3, so the offer appears, and n declines it.
  visit(u, "a5\rn");
  std::string list =
      "\f\n\rYou enter the armor shop. A man approches you and asks if he can help you?\n\r";
  for (int k = 1; k <= 15; ++k) {
    // A one-digit number gets a space before the bracket, which keeps the labels equally wide.
    std::string label = "(" + std::to_string(k) + (k < 10 ? " )" : ")");
    list +=
        "\n\r" + label + pad("armor " + std::to_string(k), 25) + ": " + std::to_string(price_of(k));
  }
  // The 5 at the end is the caller's own typing, echoed after the prompt.
  list += "\n\rEnter Armor Number or \"16\" to exit->5\n\r";
  EXPECT_NE(sent().find(list), std::string::npos) << sent();
  const std::string offer =
      "\f\n\r\n\rI will sell you the armor 5 for 21468 gold pieces."
      "\n\rI will give you 4437 gold pieces off for your old armor 3."
      "\n\rIt will cost you 17031 gold pieces."
      "\n\r\n\rDo you want to buy the armor 5? Y/N ->";
  EXPECT_NE(sent().find(offer), std::string::npos) << sent();
}

TEST_F(Shops, TheWeaponShopsOwnTexts) {
  auto u = bob();
  // Bob's weapon is left as make_player sets it, number 1, so the trade-in is 500 / 2 = 250.
  visit(u, "w2\rn");
  EXPECT_NE(
      sent().find(
          "\f\n\rYou enter the weapons shop. A man approches you and asks if he can help you.\n\r"
          "\n\r(1 )weapon 1"),
      std::string::npos);
  EXPECT_NE(
      sent().find(
          "(15)weapon 15                : 1000000\n\r\n\rEnter Weapon Number or \"16\" to exit ->"),
      std::string::npos);
  EXPECT_NE(
      sent().find(
          "\n\r\n\rI will sell you the weapon 2 for 3750\n\rI will give you 250 gold pieces off"),
      std::string::npos);
}

TEST_F(Shops, PurchasesAndRefusals) {
  // The first case pays 125000 - 70003 / 2 = 125000 - 35001 = 89999, the second 3750 - 250 = 3500,
  // and the last 28234 - 7468 = 20766, which leaves 9234 of 30000.
  struct Case {
    const char* what;
    char shop;
    int held, choice;
    uint32_t money;
    bool bought;
    uint32_t money_after;
  } cases[] = {
      {"13 with 12 costs 89,999", 'w', 12, 13, 89999, true, 0},
      {"2 with 1 costs 3,500, paid exactly", 'a', 1, 2, 3500, true, 0},
      {"one gold short; the bank's gold does not count", 'a', 1, 2, 3499, false, 3499},
      {"more gold than needed", 'w', 4, 6, 30000, true, 30000 - (28234 - 14937 / 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture is torn down and set up again by hand, so that each case plays in a fresh
    // session and searches only its own output.
    TearDown();
    SetUp();
    auto u = bob();
    // Both slots start at the same number, so a purchase written to the wrong one would show in
    // the check of the other.
    u.armor = u.weapon = static_cast<int16_t>(c.held);
    u.money = c.money;
    // The bank could cover any of these prices, so the refusal at 3499 proves that only the purse
    // is asked.
    u.bank = 1000000;
    // The space after y answers the pause that follows both a purchase and a refusal.
    auto after = visit(u, std::string(1, c.shop) + std::to_string(c.choice) + "\ry ");
    const int16_t bought = c.shop == 'a' ? after.armor : after.weapon;
    const int16_t other = c.shop == 'a' ? after.weapon : after.armor;
    EXPECT_EQ(bought, c.bought ? c.choice : c.held);
    EXPECT_EQ(other, c.held);
    EXPECT_EQ(after.money, c.money_after);
    EXPECT_EQ(after.bank, 1000000u);
    const std::string name =
        std::string(c.shop == 'a' ? "armor " : "weapon ") + std::to_string(c.choice);
    if (c.bought) {
      EXPECT_NE(sent().find("\n\r\n\rThe man takes your gold. You are the proud owner of the " +
                            name + ".\n\r\n\rPress any key to continue"),
                std::string::npos);
    } else {
      // The 3499 in the text fits because only one case is refused.
      EXPECT_NE(
          sent().find("\n\r\n\rYou don't have enough gold to buy the " + name +
                      ".\n\rYou have only 3499 gold pieces.\n\r\n\rPress any key to continue"),
          std::string::npos);
    }
  }
}

TEST_F(Shops, OnlyABetterItemLeavesTheList) {
  auto u = bob();
  // With the best item held no number can be an upgrade, and the large purse rules out lack of
  // gold as the reason.
  u.armor = 15;
  u.money = 5000000;
  auto after = visit(u, "a15\r14\r0\r-3\rx\r99\r16\r");
  // Six entries are turned down and each brings the list back; with the first showing that makes
  // seven, and 16 then leaves.
  EXPECT_EQ(count_sent("Enter Armor Number"), 7u);
  EXPECT_EQ(sent().find("I will sell you"), std::string::npos);
  EXPECT_EQ(after.armor, 15);
  EXPECT_EQ(after.money, 5000000u);
}

TEST_F(Shops, TheOfferWaitsForYOrN) {
  auto u = bob();
  u.money = 100000;
  auto after = visit(u, "w3\rxzn");
  // Shown once at first and again after x and after z; n then ends it without a purchase.
  EXPECT_EQ(count_sent("Do you want to buy the weapon 3? Y/N ->"), 3u);
  EXPECT_EQ(after.weapon, 1);
  EXPECT_EQ(after.money, 100000u);
}

}  // namespace
