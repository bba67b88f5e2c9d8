/*
 * Drives cur_ex with typed keys and compares gold, dollars, the day's count and the text shown. A
 * table of cases covers the two limits and requests of 0 or less; two more tests pin the wording
 * of a reduced exchange and of a refusal at the door.
 */
#include "game/cities/exchange.h"

#include "game/testing/comms_call.h"

namespace {

using Exchange = Comms;

struct Case {
  const char* what;
  int level, exchanged;
  unsigned money;
  const char* typed;
  unsigned gold_left;
  float dollars;
  int exchanged_after;
  const char* told;
};

TEST_F(Exchange, TheAllowanceAndTheGoldOnHandLimitTheExchange) {
  // In the first row level 3 allows 150 and 100 are used, so 80 is cut to 50, which leaves 950
  // gold and 5000 dollars. The negative rows must change nothing.
  const Case cases[] = {
      {"allowance", 3, 100, 1000, "80", 950, 5000.0f, 150,
       "\n\nYou can only exchange 50 pieces of gold.\n"},
      {"gold on hand", 1, 0, 20, "30", 0, 2000.0f, 20, "\nYou only have 20 gold pieces!\n"},
      {"nothing", 2, 0, 500, "0", 500, 0.0f, 0, "That will be $0.00."},
      {"negative", 2, 0, 500, "-5", 500, 0.0f, 0, "exchange 0 pieces of gold."},
      {"far negative", 1, 40, 500, "-9999", 500, 0.0f, 40, "exchange 0 pieces of gold."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears earlier output so that a text from the previous case cannot satisfy this one.
    forget_sent();
    g.user[0].level = static_cast<int16_t>(c.level);
    g.user[0].exchange = static_cast<int16_t>(c.exchanged);
    g.user[0].money = c.money;
    g.user[0].currency = 0;
    // The space answers the pause after the exchange.
    keys(std::string(c.typed) + "\r ");
    EXPECT_EQ(cur_ex(), 0);
    EXPECT_EQ(g.user[0].money, c.gold_left);
    EXPECT_EQ(g.user[0].currency, c.dollars);
    EXPECT_EQ(g.user[0].exchange, c.exchanged_after);
    EXPECT_NE(seen().find(c.told), std::string::npos) << seen();
    EXPECT_NE(seen().find("You have $"), std::string::npos);
  }
}

TEST_F(Exchange, TwentyGoldForThirtyAskedGivesTwoThousandDollars) {
  g.user[0].money = 20;
  keys("30\r ");
  cur_ex();
  EXPECT_NE(
      seen().find(
          "You want to exchange 20 pieces of gold.\nThat will be $2000.00.\"\n\n\nYou have $2000.00 in "
          "your wallet.\n\nPress any key to continue"),
      std::string::npos)
      << seen();
}

TEST_F(Exchange, TheFullAllowanceIsRefused) {
  g.user[0].level = 2;
  // Level 2 allows 2 x 50 = 100, which is used up, so the visit ends before an amount is asked and
  // the gold stays.
  g.user[0].exchange = 100;
  keys(" ");
  cur_ex();
  EXPECT_EQ(
      seen(),
      "\f\nThe cab driver drops you off at the currency exchange.\nYou already exchanged the maximum amount of "
      "gold today.\n\nPress any key to continue");
  EXPECT_EQ(g.user[0].money, 500u);
}

}  // namespace
