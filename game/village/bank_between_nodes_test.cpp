// The village bank's transfer while several callers play at once: one change of the player
// file for both balances, whatever the other nodes do meanwhile.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "game/core/gold.h"
#include "game/testing/between_nodes.h"
#include "game/village/bank.h"
#include "records/posix_env.h"
#include "records/testing/fault_env.h"

namespace {

// Ann (this node) sends 700 gold to Bob; Cy plays on a third node.
class BankBetweenNodes : public BetweenNodes {
 public:
  // Builds a record with 10 gold on hand. Three such players hold the 30 that the totals below add
  // to the bank balances: 5000 + 1000 + 3000 + 30 = 9030.
  static user_base player(const std::string& name, int i, uint32_t bank) {
    user_base u = make_player(name, "~!" + name, i);
    u.date = 7;
    u.money = 10;
    u.bank = bank;
    return u;
  }
  void start_three() {
    start({player("Ann", 0, 5000), player("Bob", 1, 1000), player("Cy", 2, 3000)});
  }
};

// The keys of the transfer, split at the points where another node may act: before the
// list is read, after the number, after the confirmation, within the amount.
const char* const kKeys = "1\ry700\r";
// Counts of keys typed before the other node acts: 0 is none, 2 is after "1\r", 3 is after "y",
// and 5 is after "1\ry70", which leaves "0\r" to finish the amount.
const size_t kSplits[] = {0, 2, 3, 5};

// Runs each case once for each split, so the same balances must come out wherever the other node
// cuts in. When Bob and Cy both send, Ann ends with 5000 + 200 - 700 = 4500 and Bob with 1000 -
// 200 + 400 + 700 = 1900. When Cy fills the account, 2950 of the 3000 free are taken, and the 50
// left cannot hold 700, so neither Ann nor Bob changes through her transfer.
TEST_F(BankBetweenNodes, OtherNodesActingAtEveryKeyOfTheTransfer) {
  struct Case {
    const char* what;
    uint32_t bob_start;
    std::function<void(BankBetweenNodes&)> other;
    uint32_t ann_bank, bob_bank, bob_money, cy_bank;
    bool moved, gone;
    const char* told;  // what the caller reads when nothing moved
  } cases[] = {
      {"Bob's node saves him: 300 withdrawn", 1000,
       [](BankBetweenNodes& t) {
         // Bob's node saves by difference: `base` is what it read and `mine` what it wants, so the
         // merge carries 300 from bank to hand. With Ann's 700 he ends with 1000 - 300 + 700 =
         // 1400 in the bank and 310 on hand.
         t.other_node([](PlayerTable& p) {
           user_base& bob = p.players[static_cast<size_t>(p.find("Bob"))];
           const user_base base = bob;
           user_base mine = bob;
           mine.bank -= 300;
           mine.money += 300;
           merge_player(bob, base, mine);
         });
       },
       4300, 1400, 310, 3000, true, false, ""},
      {"Bob sends Ann 200 meanwhile", 1000,
       [](BankBetweenNodes& t) { t.other_transfer("Bob", "Ann", 200); }, 4500, 1500, 10, 3000, true,
       false, ""},
      {"Cy sends Bob 400 meanwhile", 1000,
       [](BankBetweenNodes& t) { t.other_transfer("Cy", "Bob", 400); }, 4300, 2100, 10, 2600, true,
       false, ""},
      {"Bob sends Ann 200 and Cy sends Bob 400 meanwhile", 1000,
       [](BankBetweenNodes& t) {
         t.other_transfer("Bob", "Ann", 200);
         t.other_transfer("Cy", "Bob", 400);
       },
       4500, 1900, 10, 2600, true, false, ""},
      {"Cy fills Bob's account: no room", kMostGold - 3000,
       [](BankBetweenNodes& t) { t.other_transfer("Cy", "Bob", 2950); }, 5000, kMostGold - 50, 10,
       50, false, false, "That player's account can't hold that much more gold."},
      {"Bob is removed meanwhile", 1000,
       [](BankBetweenNodes& t) {
         // Erasing Bob moves Cy up to index 1, the very number Ann typed. The 3000 expected for Cy
         // proves that the receiver is found by name and not by the old number.
         t.other_node([](PlayerTable& p) { p.players.erase(p.players.begin() + p.find("Bob")); });
       },
       5000, 0, 0, 3000, false, true, "That player is no longer in the game. Nothing was sent."},
  };
  for (const Case& c : cases) {
    for (size_t split : kSplits) {
      SCOPED_TRACE(std::string(c.what) + ", after key " + std::to_string(split));
      // The refusal is counted for this run alone, so what earlier runs sent has to go first.
      caller.sent.clear();
      start({player("Ann", 0, 5000), player("Bob", 1, c.bob_start), player("Cy", 2, 3000)});
      const std::string keys = kKeys;
      // The space is a spare key for a wait after a refusal, such as the one in
      // amount_receiver_can_take().
      keys_around(keys.substr(0, split), keys.substr(split) + " ", [&] { c.other(*this); });
      const long long before = gold_of(file());
      send_gold();
      const PlayerTable after = file();
      // A removed Bob takes his own gold out of the file, 1000 in the bank and 10 on hand, so 9030
      // falls to 8020. In the other cases the total must stay as it was.
      EXPECT_EQ(gold_of(after), before - (c.gone ? 10 + c.bob_start : 0)) << "no gold made or lost";
      EXPECT_TRUE(each_once(after, c.gone ? std::vector<std::string>{"Ann", "Cy"}
                                          : std::vector<std::string>{"Ann", "Bob", "Cy"}));
      EXPECT_EQ(in_file("Ann").bank, c.ann_bank);
      EXPECT_EQ(cur().bank, c.ann_bank) << "the cache follows the file";
      if (!c.gone) {
        EXPECT_EQ(in_file("Bob").bank, c.bob_bank);
        EXPECT_EQ(in_file("Bob").money, c.bob_money);
      }
      EXPECT_EQ(in_file("Cy").bank, c.cy_bank);
      const std::string mail = file_exists("zorvmess.txt") ? read_file("zorvmess.txt") : "";
      EXPECT_EQ(mail.find("Sent you 700 gold") != std::string::npos, c.moved) << mail;
      if (!c.moved) {
        EXPECT_EQ(count(c.told), 1u) << sent();
      }
      // One fixture serves all the runs, so each run clears up for the next. A notice left in the
      // mail file would be found again in a case where nothing moved.
      std::remove((dir_ + "zorvmess.txt").c_str());
      caller.incoming.clear();
      caller.held.clear();
      release_record_stores();
      g.resources.slot.reset();
    }
  }
}

// The first function rebuilds the files and the keys for each attempt, the second is the transfer,
// and the third checks what the crash left behind.
TEST_F(BankBetweenNodes, ACrashAtAnyWriteMovesBothBalancesOrNeither) {
  after_every_crash(
      [&] {
        std::remove((dir_ + "zorvmess.txt").c_str());
        start({player("Ann", 0, 5000), player("Bob", 1, 1000), player("Cy", 2, 3000)});
        caller.push("1\ry700\r ");
      },
      [] { send_gold(); },
      [&] {
        const PlayerTable after = file();
        EXPECT_EQ(gold_of(after), 5000 + 1000 + 3000 + 30);
        EXPECT_TRUE(each_once(after, {"Ann", "Bob", "Cy"}));
        const uint32_t ann = in_file("Ann").bank, bob = in_file("Bob").bank;
        // Both allowed pairs add up to 6000, so the total alone would not tell which one holds.
        // The notice is not checked here: send_gold() writes it only after the balances have
        // changed, and a crash can fall between the two.
        EXPECT_TRUE((ann == 5000 && bob == 1000) || (ann == 4300 && bob == 1700))
            << ann << " " << bob;
      });
}

// Bob's node still holds his balances from before the transfer, 1000 in the bank and 10 on hand.
// Its save must add its own change to what the file holds by then: 1700 + 10 = 1710. Storing its
// own figure of 1010 would lose Ann's 700.
TEST_F(BankBetweenNodes, GoldToAnAwakePlayerStaysThroughHisNextSave) {
  start({player("Ann", 0, 5000), player("Bob", 1, 1000), player("Cy", 2, 3000)});
  node_of("Bob");
  const user_base bob_base = in_file("Bob");  // what Bob's node read at his start
  caller.push("1\ry700\r");
  send_gold();
  EXPECT_EQ(in_file("Bob").bank, 1700u) << "in his bank at once";
  // His node saves him: he deposited his 10 gold meanwhile.
  other_node([&](PlayerTable& p) {
    user_base mine = bob_base;
    mine.money -= 10;
    mine.bank += 10;
    merge_player(p.players[static_cast<size_t>(p.find("Bob"))], bob_base, mine);
  });
  EXPECT_EQ(in_file("Bob").bank, 1710u);
  EXPECT_EQ(in_file("Bob").money, 0u);
  EXPECT_EQ(gold_of(file()), 5000 + 1000 + 3000 + 30);
}

TEST_F(BankBetweenNodes, ABusyLockMovesNothingAndTellsTheCaller) {
  start({player("Ann", 0, 5000), player("Bob", 1, 1000), player("Cy", 2, 3000)});
  // The lock is taken in the middle of the amount, when the receiver has been chosen and confirmed
  // but the file has not yet been changed.
  keys_around("1\ry70", "0\r ", [&] { hold_the_lock(); });
  testing::internal::CaptureStderr();
  send_gold();
  testing::internal::GetCapturedStderr();
  let_go();
  EXPECT_EQ(count("The bank is too busy just now. Nothing was sent."), 1u);
  EXPECT_EQ(in_file("Ann").bank, 5000u);
  EXPECT_EQ(in_file("Bob").bank, 1000u);
  EXPECT_EQ(cur().bank, 5000u);
  EXPECT_FALSE(file_exists("zorvmess.txt"));
}

}  // namespace
