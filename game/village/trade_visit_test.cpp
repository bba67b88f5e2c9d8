// One player trades and writes to another; the other finds both on his next visit. Once
// through the scripted-session harness (with and without expanded memory), once on the
// real program with the caller on its standard input and output.
#include <gtest/gtest.h>

#include "game/testing/session.h"
#include "game/testing/zorv_process.h"
#include "records/field.h"

namespace {

// What the first caller does, from the opening screen: buys armor 2 (3,500 of his 5,000
// gold), deposits the rest, sends 700 of it to Al (player 1), writes him a message, and
// sleeps in the village.
const std::string kBobsKeys =
    " p"          // the opening screen, then play
    "a2\ry "      // armor 2, yes, a key after the purchase
    "bda"         // the bank: deposit all
    "s1\ry700\r"  // send 700 gold to player 1
    "r"           // back to the village
    "s1\ry"       // a message to player 1
    "Meet me at 100% of the moon\r"
    "\r"   // an empty line ends it
    "q ";  // sleep under a tree

const char* const kMessage = "Meet me at 100% of the moon";

std::vector<user_base> two_players(int day) {
  auto bob = Session::make_player("Ann Smith", "~!Bob", 0),
       al = Session::make_player("Al Jones", "~^Al", 1);
  bob.date = al.date = static_cast<int16_t>(day);
  bob.money = 5000;
  bob.bank = al.bank = 0;  // no interest on the first start-up of a day
  al.money = 20;
  return {bob, al};
}

// The mail file after Bob's visit: the gold notice, then the typed message.
std::string bobs_mail() {
  return "~^AL\r\n~!Bob~=\r\n~!Bob~= Sent you 700 gold pieces. They were deposited to your account.\r\n\r\n"
         "~^AL\r\n~!Bob~=\r\n" +
         std::string(kMessage) + "\r\n\r\n";
}

class TradeVisit : public BothStores {
 public:
  void SetUp() override {
    BothStores::SetUp();
    caller_answers_ansi(false);
  }
};

ZORV_BOTH_STORES(TradeVisit);

TEST_P(TradeVisit, TheSecondPlayerFindsTheGoldAndTheMessageNextTime) {
  write_players(two_players(7));
  keys(kBobsKeys);
  ASSERT_EQ(play(), 0);
  EXPECT_EQ(g.ems2, GetParam() == Store::kExpandedMemory ? 1 : 0);
  auto ps = players();
  ASSERT_EQ(ps.size(), 2u);
  EXPECT_EQ(ps[0].armor, 2);
  EXPECT_EQ(ps[0].money, 0u);
  EXPECT_EQ(ps[0].bank, 1500u - 700u);
  EXPECT_EQ(ps[1].bank, 700u);
  EXPECT_EQ(read_file("zorvmess.txt"), bobs_mail());

  start_new_visit();  // the same store again
  caller_answers_ansi(false);
  write_door_sys("Al Jones");
  keys(" p");
  keys("  ");  // a key after each of the two messages
  keys("q ");
  ASSERT_EQ(play(), 0);
  EXPECT_EQ(g.ems2, GetParam() == Store::kExpandedMemory ? 1 : 0);
  const std::string shown =
      "\f\n\r\n\rThis message was sent by Bob\n\rBob Sent you 700 gold pieces. They were deposited to your account."
      "\n\r\n\r\n\rPress any key to continue"
      "\n\r\n\rThis message was sent by Bob\n\r" +
      std::string(kMessage) + "\n\r\n\r\n\rPress any key to continue";
  EXPECT_NE(sent().find(shown), std::string::npos) << sent();
  EXPECT_LT(sent().find(shown), sent().find("The village square"));  // on entering the village
  EXPECT_EQ(read_file("zorvmess.txt"), "");
  ps = players();
  EXPECT_EQ(ps[1].bank, 700u);
  EXPECT_EQ(ps[0].bank, 800u);
}

// The same two visits on the real program, one after the other in one game directory.
using TradeRun = Session;

TEST_F(TradeRun, TheSameOnTheRealProgram) {
  write_players(two_players(real_today()));
  {
    ZorvProcess z(dir_);
    ASSERT_TRUE(z.answer_ansi());
    z.send(kBobsKeys.substr(0, 2));
    ASSERT_TRUE(z.wait_for("selection ? >")) << z.output();
    z.send("a2\r");
    ASSERT_TRUE(z.wait_for("Y/N ->")) << z.output();
    z.send("y ");
    ASSERT_TRUE(z.wait_for("selection ? >"));
    z.send("bda");
    ASSERT_TRUE(z.wait_for("Gold on hand 0 Gold in bank 1500"));
    z.send("s1\r");
    ASSERT_TRUE(z.wait_for("is this right y/n ->"));
    z.send("y700\r");
    ASSERT_TRUE(z.wait_for("Gold on hand 0 Gold in bank 800"));
    z.send("rs1\r");
    ASSERT_TRUE(z.wait_for("is this right y/n ->"));
    z.send("y");
    ASSERT_TRUE(z.wait_for("->"));
    z.send(std::string(kMessage) + "\r\r");
    ASSERT_TRUE(z.wait_for("Message sent to"));
    ASSERT_TRUE(z.wait_for("selection ? >"));
    z.send("q ");
    ASSERT_EQ(z.wait_exit(), 0) << z.output();
  }
  EXPECT_EQ(read_file("zorvmess.txt"), bobs_mail());
  write_door_sys("Al Jones");
  {
    ZorvProcess z(dir_);
    ASSERT_TRUE(z.answer_ansi());
    z.send(" p");
    ASSERT_TRUE(z.wait_for("Press any key to continue")) << z.output();
    z.send(" ");
    ASSERT_TRUE(z.wait_for("Press any key to continue")) << z.output();
    EXPECT_NE(z.output().find(kMessage), std::string::npos);
    z.send(" ");
    ASSERT_TRUE(z.wait_for("selection ? >"));
    z.send("q ");
    ASSERT_EQ(z.wait_exit(), 0) << z.output();
    EXPECT_NE(z.output().find(" Sent you 700 gold pieces. They were deposited to your account."),
              std::string::npos);
  }
  EXPECT_EQ(read_file("zorvmess.txt"), "");
  const auto ps = players();
  ASSERT_EQ(ps.size(), 2u);
  EXPECT_EQ(ps[0].armor, 2);
  EXPECT_EQ(ps[0].bank, 800u);
  EXPECT_EQ(ps[1].bank, 700u);
}

}  // namespace
