// Transfers between players: gold from bank to bank (Village Bank S, through whole
// visits) and dollars from the city bank to money on hand (city bank S, called directly),
// each with its notice in the receiver's mail, with and without expanded memory.
#include <gtest/gtest.h>

#include "game/bank.h"
#include "game/city_testing.h"
#include "game/direct_call_testing.h"
#include "records/field.h"

namespace {

// An alias in the chooser's 20 columns.
std::string pad(const std::string& alias) { return alias + std::string(20 - alias.size(), ' '); }

// 40 players, so that the caller (0) and the receiver (38) lie on different pages of
// the expanded-memory table.
class GoldTransfer : public BothStores {
 public:
  static constexpr int kReceiver = 38;
  void SetUp() override {
    BothStores::SetUp();
    caller_answers_ansi(false);
  }
  void write_table(uint32_t caller_bank) {
    std::vector<user_base> ps;
    for (int i = 0; i < 40; ++i) {
      auto u = make_player(i == 0 ? "Ann Smith" : "P" + std::to_string(i), "~!P" + std::to_string(i), i);
      u.date = 7;
      u.money = 10;
      u.bank = 1000u * static_cast<uint32_t>(i);
      ps.push_back(u);
    }
    copy_field(ps[0].alias, "~!Bob");
    ps[0].bank = caller_bank;
    copy_field(ps[kReceiver].alias, "~^Al");
    write_players(ps);
  }
  // Enters the village and the bank, then `bank_keys`, then leaves and sleeps.
  void visit(const std::string& bank_keys) {
    keys(" pb" + bank_keys + "rq ");
    EXPECT_EQ(play(), 0);
    EXPECT_EQ(g.ems2, GetParam() == Store::kExpandedMemory ? 1 : 0);
  }
};

ZORV_BOTH_STORES(GoldTransfer);

const char* const kNotice = "~^AL\r\n~!Bob~=\r\n~!Bob~= Sent you 700 gold pieces. They were deposited to your account.\r\n\r\n";

TEST_P(GoldTransfer, BothRecordsReachTheFileAndTheNoticeTheMail) {
  write_table(5000);
  visit("s38\ry700\r");
  const auto ps = players();
  ASSERT_EQ(ps.size(), 40u);
  EXPECT_EQ(ps[0].bank, 4300u);
  EXPECT_EQ(ps[kReceiver].bank, 38000u + 700u);
  EXPECT_EQ(ps[0].money, 10u);
  EXPECT_EQ(ps[kReceiver].money, 10u);
  for (int i = 1; i < 40; ++i) {
    if (i == kReceiver) continue;
    EXPECT_EQ(ps[static_cast<size_t>(i)].bank, 1000u * static_cast<uint32_t>(i)) << i;
  }
  EXPECT_EQ(read_file("zorvmess.txt"), kNotice);
  EXPECT_NE(sent().find("  (38)" + pad("Al") + "\n\r  (39)" + pad("P39") +
                        "\n\r\n\r\n\rEnter number of the player you want to send gold to 38"
                        "\n\r\n\rAl is this right y/n ->\n\rEnter amount to send.->700\n\r\n\r"),
            std::string::npos)
      << sent();
}

TEST_P(GoldTransfer, AmountsAskedAgainAndTransfersThatSendNothing) {
  struct Case {
    const char* what;
    std::string keys;
    uint32_t caller_after, receiver_after;
    bool notice;
    const char* message;  // shown once when set
  } cases[] = {
      {"0 ends it without a notice", "s38\ry0\r", 5000, 38000, false, nullptr},
      {"negative, then 700", "s38\ry-700\r700\r", 4300, 38700, true,
       "\n\rYou can't enter a negative amount try again.\n\rEnter amount to send.->"},
      {"more than in the bank, then the whole balance", "s38\ry5001\r 5000\r", 0, 43000, true,
       "You don't have that much in the bank.\n\rEnter amount to send.->"},
      {"a number that names no player", "s40\r ", 5000, 38000, false, "\n\rNot a valid user number"},
      {"a negative number", "s-1\r ", 5000, 38000, false, "\n\rNot a valid user number"},
      {"n at the confirmation", "s38\rxn", 5000, 38000, false, nullptr},
      {"to himself: the balance stays, the notice is written", "s0\ry700\r", 5000, 38000, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    write_table(5000);
    visit(c.keys);
    const auto ps = players();
    ASSERT_EQ(ps.size(), 40u);
    EXPECT_EQ(ps[0].bank, c.caller_after);
    EXPECT_EQ(ps[kReceiver].bank, c.receiver_after);
    EXPECT_EQ(read_file("zorvmess.txt").find("Sent you") != std::string::npos, c.notice);
    if (c.message) {
      EXPECT_EQ(count_sent(c.message), 1u) << sent();
    }
  }
}

TEST_P(GoldTransfer, ANoticeToHimselfIsAddressedToHim) {
  write_table(5000);
  visit("s0\ry700\r");
  EXPECT_EQ(read_file("zorvmess.txt"),
            "~!BOB\r\n~!Bob~=\r\n~!Bob~= Sent you 700 gold pieces. They were deposited to your account.\r\n\r\n");
}

// The city bank's transfer, called directly as the cab's bank menu does.
class MoneyTransfer : public DirectCall, public ::testing::WithParamInterface<Store> {
 public:
  void SetUp() override {
    DirectCall::SetUp();
    auto bob = make_player("Ann Smith", "~!Bob", 0), al = make_player("Al", "~^Al", 1);
    bob.currency = 1.5f;
    bob.citybank = 250.75f;
    al.currency = 3.25f;
    al.citybank = 90;
    table({bob, al}, 0, GetParam() == Store::kExpandedMemory);
  }
};

ZORV_BOTH_STORES(MoneyTransfer);

TEST_P(MoneyTransfer, LandsInTheReceiversMoneyOnHand) {
  keys("1\ry100.25\r");
  send_money();
  EXPECT_FLOAT_EQ(rec(0).citybank, 150.5f);
  EXPECT_FLOAT_EQ(rec(0).currency, 1.5f);
  EXPECT_FLOAT_EQ(rec(1).currency, 103.5f);
  EXPECT_FLOAT_EQ(rec(1).citybank, 90);
  EXPECT_EQ(read_file("zorvmess.txt"), "~^AL\r\n~!Bob~=\r\n~!Bob~= Sent you $100.25 \r\n\r\n");
  EXPECT_NE(sent().find("\n\r\n\r  (0 )" + pad("Bob") + "  (1 )" + pad("Al") +
                        "\n\r\n\r\n\rEnter number of the player you want to send money to : 1"
                        "\n\r\n\rAl is this right? y/n ->\n\rEnter amount to send.->100.25\n\r\n\r"),
            std::string::npos)
      << sent();
}

TEST_P(MoneyTransfer, ZeroIsSentWithItsNotice) {
  keys("1\ry0\r");
  send_money();
  EXPECT_FLOAT_EQ(rec(0).citybank, 250.75f);
  EXPECT_FLOAT_EQ(rec(1).currency, 3.25f);
  EXPECT_EQ(read_file("zorvmess.txt"), "~^AL\r\n~!Bob~=\r\n~!Bob~= Sent you $0.00 \r\n\r\n");
}

TEST_P(MoneyTransfer, NegativeAndTooMuchAreAskedAgain) {
  keys("1\ry-5\r250.76\r 250.75\r");
  send_money();
  EXPECT_EQ(count_sent("\n\rYou can't enter a negative amount try again.\n\rEnter amount to send.->"), 1u);
  EXPECT_EQ(count_sent("\n\rYou don't have that much in the bank.\n\rEnter amount to send.->"), 1u);
  EXPECT_FLOAT_EQ(rec(0).citybank, 0);
  EXPECT_FLOAT_EQ(rec(1).currency, 254);
}

TEST_P(MoneyTransfer, NoPlayerChosenSendsNothing) {
  for (const char* typed : {"2\r ", "-1\r ", "1\rn"}) {
    SCOPED_TRACE(typed);
    keys(typed);
    send_money();
    EXPECT_FLOAT_EQ(rec(0).citybank, 250.75f);
    EXPECT_FLOAT_EQ(rec(1).currency, 3.25f);
    EXPECT_FALSE(file_exists("zorvmess.txt"));
  }
}

TEST_P(MoneyTransfer, TheCityBanksSKey) {
  keys("s1\ry50\rr");
  cty_bank();
  EXPECT_FLOAT_EQ(rec(0).citybank, 200.75f);
  EXPECT_FLOAT_EQ(rec(1).currency, 53.25f);
}

// The city bank reached by cab from New York, in a whole visit: both records of the
// transfer are right in userbase.dat afterwards.
class CityTransferVisit : public CityVisit {};

ZORV_BOTH_STORES(CityTransferVisit);

TEST_P(CityTransferVisit, BothRecordsReachTheFile) {
  auto ann = caller_record(0), al = make_player("Al", "~^Al", 1);
  ann.citybank = 100;
  al.date = 7;
  al.currency = 1;
  al.citybank = 40;
  write_players({ann, al});
  enter();
  keys("t ");              // the module to New York, a key once there
  keys("gb");              // the cab, the bank
  keys("s1\ry25.5\r");     // 25.50 to Al
  keys("rr");              // out of the bank, out of the cab
  keys("r ");              // back to the 12th century
  keys("q ");
  ASSERT_EQ(play(), 0);
  EXPECT_EQ(g.ems2, GetParam() == Store::kExpandedMemory ? 1 : 0);
  EXPECT_TRUE(saw("New York Bank and Trust\n")) << text();
  EXPECT_FLOAT_EQ(saved(0).citybank, 74.5f);
  EXPECT_FLOAT_EQ(saved(0).currency, 5000);
  EXPECT_FLOAT_EQ(saved(1).currency, 26.5f);
  EXPECT_FLOAT_EQ(saved(1).citybank, 40);
  EXPECT_EQ(read_file("zorvmess.txt"), "~^AL\r\n~!Ann~=\r\n~!Ann~= Sent you $25.50 \r\n\r\n");
}

}  // namespace
