// The city bank called directly, as the cab does: its title, deposits, withdrawals and
// the questions.
#include "game/cities/city_bank.h"

#include <gtest/gtest.h>

#include "game/testing/direct_call.h"

namespace {

const std::string kSeparator =
    "=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=";

class CityBank : public DirectCall {
 public:
  void SetUp() override {
    DirectCall::SetUp();
    auto u = make_player("Ann Smith", "~!Bob", 0);
    u.place_in = 1;
    // Halves and quarters are exact in a float, so adding these two balances brings no rounding:
    // 100.5 + 20.25 = 120.75.
    u.currency = 100.5f;
    u.citybank = 20.25f;
    table({u});
  }
};

TEST_F(CityBank, TheTitleSaysOnlyWhetherThisIsNewYork) {
  // Place 1 is New York; 0, 2 and 5 must get the branch title.
  for (int16_t place : {1, 0, 2, 5}) {
    SCOPED_TRACE(place);
    rec().place_in = place;
    caller.sent.clear();
    keys("r");
    cty_bank();
    const std::string title =
        place == 1 ? "\f\n\r\n\r                           New York Bank and Trust\n\r"
                   : "\f\n\r\n\r                      New York Bank and Trust branch Bank\n\r";
    // A find result of 0 means the output begins with this text, so anything sent ahead of the
    // title fails the test.
    EXPECT_EQ(sent().find(title + kSeparator +
                          "\n\r\n\r                     Money on hand 100.50 Money in bank 20.25"
                          "\n\r\n\r\n\r\n\r\n\r\n\r(D)eposit money\n\r(W)ithdraw money"
                          "\n\r(S)end money to other players\n\r(R)eturn"
                          "\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\rEnter selection ? >"),
              0u)
        << sent();
  }
}

TEST_F(CityBank, DepositsAndWithdrawals) {
  // Each case starts from 100.50 on hand and 20.25 in the bank. After a refusal the question waits
  // for another amount, so the refused cases type a second one: 100.51 is refused, then 0.5 leaves
  // 100 and 20.75.
  struct Case {
    const char* what;
    std::string keys;
    float currency_after, citybank_after;
    const char* refusal;  // shown once when set
  } cases[] = {
      {"deposit all", "da", 0, 120.75f, nullptr},
      {"deposit all of the money on hand, typed", "dj100.50\r", 0, 120.75f, nullptr},
      {"deposit more than on hand", "dj100.51\r0.5\r", 100, 20.75f,
       "\n\rYou don't have that much money on you to deposit."},
      {"a negative deposit is refused", "dj-50\r0\r", 100.5f, 20.25f,
       "\n\rYou don't have that much money on you to deposit."},
      {"withdraw all", "wa", 120.75f, 0, nullptr},
      {"withdraw more than in the bank", "wj21\r20.25\r", 120.75f, 0,
       "\n\rYou don't have that much money in the bank to withdraw."},
      {"a negative withdrawal is refused", "wj-1e6\r.25\r", 100.75f, 20,
       "\n\rYou don't have that much money in the bank to withdraw."},
      {"another key", "dxwx", 100.5f, 20.25f, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // cty_bank changes the shared record, so each case puts both balances back first.
    rec().currency = 100.5f;
    rec().citybank = 20.25f;
    caller.sent.clear();
    // The closing r leaves the menu; without it cty_bank would go on waiting for a key.
    keys(c.keys + "r");
    cty_bank();
    EXPECT_FLOAT_EQ(rec().currency, c.currency_after);
    EXPECT_FLOAT_EQ(rec().citybank, c.citybank_after);
    if (c.refusal) {
      // Exactly once: the first amount was refused and the second accepted.
      EXPECT_EQ(count_sent(c.refusal), 1u) << sent();
    }
  }
}

TEST_F(CityBank, TheQuestions) {
  // Deposits one dollar and withdraws it again, so the second question must already show 99.50 on
  // hand and 21.25 in the bank.
  keys("dj1\rwj1\rr");
  cty_bank();
  EXPECT_NE(sent().find(
                "Enter selection ? >\n\rHow much money do you want to deposit\n\r\n\r(A)ll\n\r\n\r"
                "(J)ust some\n\r\n\r                     Money on hand 100.50 Money in bank 20.25"
                "\n\rEnter amount to deposit ->1\n\r"),
            std::string::npos)
      << sent();
  EXPECT_NE(
      sent().find(
          "Enter selection ? >\n\rHow much money do you want to withdraw?\n\r\n\r(A)ll\n\r\n\r"
          "(J)ust some\n\r\n\r                     Money on hand 99.50 Money in bank 21.25"
          "\n\rEnter amount to withdraw ->1\n\r"),
      std::string::npos)
      << sent();
}

}  // namespace
