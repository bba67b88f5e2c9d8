// Transfers of dollars from the city bank to another player's money on hand (city bank
// S), called directly and through a whole visit by cab from New York, each with its
// notice in the receiver's mail, with and without expanded memory.
#include <gtest/gtest.h>

#include "game/cities/city_bank.h"
#include "game/testing/city_session.h"
#include "game/testing/direct_call.h"
#include "records/field.h"

namespace {

// An alias in the chooser's 20 columns.
std::string pad(const std::string& alias) { return alias + std::string(20 - alias.size(), ' '); }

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
  EXPECT_NE(
      sent().find("\n\r\n\r  (0 )" + pad("Bob") + "  (1 )" + pad("Al") +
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
  EXPECT_EQ(
      count_sent("\n\rYou can't enter a negative amount try again.\n\rEnter amount to send.->"),
      1u);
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
  keys("t ");           // the module to New York, a key once there
  keys("gb");           // the cab, the bank
  keys("s1\ry25.5\r");  // 25.50 to Al
  keys("rr");           // out of the bank, out of the cab
  keys("r ");           // back to the 12th century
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
