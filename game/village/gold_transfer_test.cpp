// Transfers of gold from bank to bank between players (Village Bank S, through whole
// visits), each with its notice in the receiver's mail, with and without expanded memory.
#include <gtest/gtest.h>

#include "game/testing/direct_call.h"
#include "game/village/bank.h"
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
  void write_table(uint32_t caller_bank, uint32_t receiver_bank = 1000u * kReceiver) {
    std::vector<user_base> ps;
    for (int i = 0; i < 40; ++i) {
      auto u =
          make_player(i == 0 ? "Ann Smith" : "P" + std::to_string(i), "~!P" + std::to_string(i), i);
      u.date = 7;
      u.money = 10;
      u.bank = 1000u * static_cast<uint32_t>(i);
      ps.push_back(u);
    }
    copy_field(ps[0].alias, "~!Bob");
    ps[0].bank = caller_bank;
    copy_field(ps[kReceiver].alias, "~^Al");
    ps[kReceiver].bank = receiver_bank;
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

const char* const kNotice =
    "~^AL\r\n~!Bob~=\r\n~!Bob~= Sent you 700 gold pieces. They were deposited to your account.\r\n\r\n";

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
      {"a number that names no player", "s40\r ", 5000, 38000, false,
       "\n\rNot a valid user number"},
      {"a negative number", "s-1\r ", 5000, 38000, false, "\n\rNot a valid user number"},
      {"n at the confirmation", "s38\rxn", 5000, 38000, false, nullptr},
      {"to himself: the balance stays, the notice is written", "s0\ry700\r", 5000, 38000, true,
       nullptr},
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
  EXPECT_EQ(
      read_file("zorvmess.txt"),
      "~!BOB\r\n~!Bob~=\r\n~!Bob~= Sent you 700 gold pieces. They were deposited to your account.\r\n\r\n");
}

// A rich receiver's account never wraps: an amount it has no room for is refused and asked
// again, and the room itself is accepted. Amounts below zero or past the 32-bit range, and
// player numbers past it, move nothing whatever the balances.
TEST_P(GoldTransfer, NoAccountGoesPastTheMostGold) {
  const char* const kFull = "\n\rThat player's account can't hold that much more gold.";
  const char* const kNegative = "\n\rYou can't enter a negative amount try again.";
  const char* const kTooMuch = "You don't have that much in the bank.";
  const char* const kNotAPlayer = "\n\rNot a valid user number";
  struct Case {
    const char* what;
    uint32_t caller_bank, receiver_bank;
    std::string keys;
    uint32_t caller_after, receiver_after;
    const char* refusal;  // shown once
    const char* notice;   // the receiver's mail, when the gold went
  } cases[] = {
      {"more than the room", 5000, 4294967000u, "s38\ry500\r 0\r", 5000, 4294967000u, kFull,
       nullptr},
      {"one more than the room, then the room", 5000, 4294967000u, "s38\ry296\r 295\r", 4705,
       4294967295u, kFull, "Sent you 295 gold pieces."},
      {"a negative amount from a rich account", 4000000000u, 0, "s38\ry-999999999\r0\r",
       4000000000u, 0, kNegative, nullptr},
      {"an amount past the 32-bit range", 5000, 0, "s38\ry4294967396\r 0\r", 5000, 0, kTooMuch,
       nullptr},
      {"a player number past the 32-bit range", 5000, 0, "s4294967297\r ", 5000, 0, kNotAPlayer,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    write_table(c.caller_bank, c.receiver_bank);
    visit(c.keys);
    const auto ps = players();
    ASSERT_EQ(ps.size(), 40u);
    EXPECT_EQ(ps[0].bank, c.caller_after);
    EXPECT_EQ(ps[kReceiver].bank, c.receiver_after);
    EXPECT_EQ(ps[1].bank, 1000u);
    EXPECT_EQ(count_sent(c.refusal), 1u) << sent();
    const std::string mail = read_file("zorvmess.txt");
    if (c.notice)
      EXPECT_NE(mail.find(c.notice), std::string::npos) << mail;
    else
      EXPECT_EQ(mail.find("Sent you"), std::string::npos) << mail;
  }
}

}  // namespace
