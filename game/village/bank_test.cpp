// The Village Bank through whole visits (village key B).
#include "game/village/bank.h"

#include <gtest/gtest.h>

#include "game/testing/direct_call.h"

namespace {

// A visit to the bank with `keys` from Bob's balances, and the balances it leaves.
struct BankCase {
  const char* what;
  uint32_t money, bank;
  // Only the keys typed inside the bank; visit_bank() adds those that lead in and out.
  std::string keys;
  uint32_t money_after, bank_after;
  // With null here the balances are still checked, but the screen is not.
  const char* refusal;  // shown once when set
};

class Banks : public Session {
 public:
  // Plays one case as a complete visit and reads the balances back from the player file, so a
  // change that never got saved would fail.
  void visit_bank(const BankCase& c) {
    SCOPED_TRACE(c.what);
    // Several cases run within one test, and the framework has already set the fixture up for it.
    // Ending that session before starting another gives each case fresh files and an empty record
    // of what was sent.
    TearDown();
    SetUp();
    write_players({bob(c.money, c.bank)});
    // The last r leaves the bank, so a case has to end at the bank's menu and not inside a
    // question.
    keys(" pb" + c.keys + "rq ");
    EXPECT_EQ(play(), 0);
    const user_base u = players().at(0);
    EXPECT_EQ(u.money, c.money_after);
    EXPECT_EQ(u.bank, c.bank_after);
    if (c.refusal) {
      EXPECT_EQ(count_sent(c.refusal), 1u) << sent();
    }
  }
  void SetUp() override {
    Session::SetUp();
    // Comes after the base class has set the session up. The expected texts in these tests hold no
    // colour sequences.
    caller_answers_ansi(false);
  }
  static user_base bob(uint32_t money, uint32_t bank) {
    auto u = make_player("Ann Smith", "~!Bob", 0);
    u.date = 7;
    u.money = money;
    u.bank = bank;
    return u;
  }
};

// The row of stars under the bank's title, 79 characters, so that it stays within an 80-column
// line.
const std::string kSeparator =
    "=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=";

// The key x has no row in the bank's menu. The six line ends before (D) match the 6 in that row of
// kBankMenu, and the nine before the prompt match draw_prompt(9).
TEST_F(Banks, TheVillageBanksScreen) {
  write_players({bob(120, 4500)});
  keys(" pbxrq ");
  EXPECT_EQ(play(), 0);
  const std::string screen =
      "\f\n\r\n\r                           Village Bank and Trust\n\r" + kSeparator +
      "\n\r\n\r                       Gold on hand 120 Gold in bank 4500"
      "\n\r\n\r\n\r\n\r\n\r\n\r(D)eposit gold\n\r(W)ithdraw gold\n\r(S)end gold to other players"
      "\n\r(R)eturn to village square\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\rEnter selection ? >";
  EXPECT_NE(sent().find(screen), std::string::npos) << sent();
  EXPECT_EQ(count_sent(screen), 2u);  // x redraws it
  EXPECT_EQ(kSeparator.size(), 79u);
}

// After d or w, a takes the whole balance, j asks for an amount, and another key goes back with
// nothing moved. A refused amount is asked again: with 300 on hand 301 is turned down, then 300
// leaves 0 and 350. A negative amount gets the same refusal as one that is too large.
TEST_F(Banks, DepositsAndWithdrawals) {
  const BankCase cases[] = {
      {"deposit all", 300, 50, "da", 0, 350, nullptr},
      {"deposit all with nothing on hand", 0, 50, "da", 0, 50, nullptr},
      {"deposit some: one more is refused, the whole gold on hand is not", 300, 50, "dj301\r300\r",
       0, 350, "\n\rYou don't have that much gold on you to deposit."},
      {"deposit a negative amount", 300, 50, "dj-5\r20\r", 280, 70,
       "\n\rYou don't have that much gold on you to deposit."},
      {"deposit 0", 300, 50, "dj0\r", 300, 50, nullptr},
      {"deposit, another key", 300, 50, "dx", 300, 50, nullptr},
      {"withdraw all", 10, 4000, "wa", 4010, 0, nullptr},
      {"withdraw some: one more is refused, the whole balance is not", 10, 4000, "wj4001\r4000\r",
       4010, 0, "\n\rYou don't have that much gold in the bank to withdraw."},
      {"withdraw a negative amount", 10, 4000, "wj-4000\r1\r", 11, 3999,
       "\n\rYou don't have that much gold in the bank to withdraw."},
      {"withdraw, another key", 10, 4000, "wd", 10, 4000, nullptr},
  };
  for (const BankCase& c : cases) visit_bank(c);
}

// No balance wraps past the most gold it can hold: a move that would not fit is refused.
// Typed amounts below zero or past the 32-bit range never move gold, whatever the balances.
TEST_F(Banks, NoBalanceGoesPastTheMostGold) {
  // These are the refusals of kGoldDeposit and kGoldWithdrawal as the caller receives them, with a
  // line end where the tables have "~&".
  const char* const kBankFull = "\n\rThe bank can't hold that much more gold for you.";
  const char* const kHandsFull = "\n\rYou can't carry that much more gold.";
  const char* const kNotOnHand = "\n\rYou don't have that much gold on you to deposit.";
  const char* const kNotInBank = "\n\rYou don't have that much gold in the bank to withdraw.";
  // The limit is 4294967295, so a bank of 4294967000 has room for 295 and refuses 296. The typed
  // 4294967396 is 2^32 + 100; wrapped it would pass as 100, which 300 on hand could cover.
  // Likewise -999999999 would wrap to 3294967297, less than the purse of 4000000000. A number too
  // large counts as 2147483647: an account of 2000000000 refuses it, while one of 4000000000 pays
  // it and keeps 1852516353.
  const BankCase cases[] = {
      {"deposit all into a bank without room", 4000000000u, 4000000000u, "da", 4000000000u,
       4000000000u, kBankFull},
      {"deposit some: one more than the room is refused, the room is not", 500, 4294967000u,
       "dj296\r295\r", 205, 4294967295u, kBankFull},
      {"withdraw all into hands without room", 4000000000u, 4000000000u, "wa", 4000000000u,
       4000000000u, kHandsFull},
      {"withdraw some: one more than the room is refused, the room is not", 4294967000u, 1000,
       "wj296\r295\r", 4294967295u, 705, kHandsFull},
      {"deposit a negative amount from a rich purse", 4000000000u, 0, "dj-999999999\r0\r",
       4000000000u, 0, kNotOnHand},
      {"withdraw a negative amount from a rich account", 0, 4000000000u, "wj-5\r0\r", 0,
       4000000000u, kNotInBank},
      {"deposit a number past the 32-bit range", 300, 0, "dj4294967396\r0\r", 300, 0, kNotOnHand},
      {"withdraw a number past the 32-bit range: it stops at 2147483647", 0, 2000000000u,
       "wj4294967297\r0\r", 0, 2000000000u, kNotInBank},
      {"withdraw a number past the 32-bit range from a bank that covers 2147483647", 0, 4000000000u,
       "wj4294967297\r", 2147483647u, 1852516353u, nullptr},
  };
  for (const BankCase& c : cases) visit_bank(c);
}

// Deposits 7 and withdraws it again, so the second question must already show 293 and 57. Only the
// deposit repeats the selection prompt after its two choices, which is the true and false in the
// two Move tables.
TEST_F(Banks, TheDepositAndWithdrawalQuestions) {
  write_players({bob(300, 50)});
  keys(" pbdj7\rwj7\rrq ");
  EXPECT_EQ(play(), 0);
  EXPECT_NE(sent().find(
                "Enter selection ? >\n\rHow much gold do you want to deposit? \n\r\n\r(A)ll\n\r\n\r"
                "(J)ust some\n\r\n\rEnter selection ? >"
                "\n\r\n\r                       Gold on hand 300 Gold in bank 50"
                "\n\rEnter amount to deposit ->7\n\r"),
            std::string::npos)
      << sent();
  EXPECT_NE(sent().find(
                "Enter selection ? >\n\rHow much gold do you want to withdraw?\n\r\n\r(A)ll\n\r\n\r"
                "(J)ust some"
                "\n\r\n\r                       Gold on hand 293 Gold in bank 57"
                "\n\rEnter amount to withdraw? ->7\n\r"),
            std::string::npos)
      << sent();
}

}  // namespace
