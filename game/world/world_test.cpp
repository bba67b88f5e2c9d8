/*
 * Takes the player cache through save, refresh and change, while another node is imitated by
 * rewriting the player file between two steps. The file lives in an in-memory Env, which the code
 * under test reaches through Env::current(). Ann is the caller: cur() is her copy and g.own_base
 * the record her changes are counted from, so the tests look at the file and at these two.
 */
#include "game/world/world.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "door/door.h"
#include "game/core/players.h"
#include "game/core/record_store.h"
#include "game/core/state.h"
#include "records/field.h"
#include "records/record_file.h"
#include "records/testing/mem_env.h"

namespace {

user_base player(const std::string& name, uint32_t bank) {
  user_base u = zero_record<user_base>();
  copy_field(u.name, name);
  copy_field(u.alias, "~!" + name);
  u.level = 1;
  u.money = 100;
  u.bank = bank;
  return u;
}

// One node in this process: the player file in memory, the caller "Ann" loaded from it.
class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_program_state();
    td.players_at_once = 8;
    td.TDUserName = "Ann";
    put_players({player("Bob", 10), player("Ann", 1000), player("Cid", 0)});
    PlayerTable table;
    std::string why;
    ASSERT_TRUE(read_player_table("", table, why));
    // Sets g.own_base along with the cache, so each test starts with nothing unsaved.
    load_player_cache(table, table.find("Ann"));
  }
  void TearDown() override { reset_program_state(); }

  void put_players(const std::vector<user_base>& players) {
    env.put("userbase.dat", encode_records(players.data(), players.size()));
  }
  std::vector<user_base> file_players() {
    return decode_records<user_base>(*env.get("userbase.dat"));
  }
  // What another node does between two steps of this one: a change of one record.
  void other_node_changes(const std::string& name, void (*change)(user_base&)) {
    std::vector<user_base> players = file_players();
    for (user_base& u : players)
      if (field_text(u.name) == name) change(u);
    put_players(players);
  }

  MemEnv env;
  // Declared after env, so it is destroyed first and does not outlive the Env it refers to.
  EnvScope scope{env};
};

TEST_F(WorldTest, SaveMergesWhatAnotherNodePutInTheBank) {
  cur().bank -= 400;  // Ann draws 400 ...
  cur().money += 400;
  other_node_changes("Ann", [](user_base& u) { u.bank += 25; });  // ... while Bob sends 25
  ASSERT_TRUE(save_own_record());
  const std::vector<user_base> after = file_players();
  ASSERT_EQ(after.size(), 3u);
  // Base 1000, Ann's copy 600, the file 1025: 1025 + (600 - 1000) = 625.
  EXPECT_EQ(after[1].bank, 625u);
  EXPECT_EQ(after[1].money, 500u);
  EXPECT_EQ(cur().bank, 625u);  // the cache follows the file
  EXPECT_EQ(g.own_base, after[1]);
}

TEST_F(WorldTest, RefreshShowsOthersAndKeepsUnsavedChanges) {
  cur().hitpt = 7;
  other_node_changes("Ann", [](user_base& u) { u.bank += 5; });
  other_node_changes("Bob", [](user_base& u) { u.level = 4; });
  ASSERT_TRUE(refresh_players());
  EXPECT_EQ(user_rec(find_player("Bob")).level, 4);
  // The new base has the file's 0 hit points, so this 7 still counts as a change and the save
  // below writes it.
  EXPECT_EQ(cur().hitpt, 7);
  EXPECT_EQ(cur().bank, 1005u);
  // The refresh wrote nothing; the save then puts the hit points on the file once.
  EXPECT_EQ(file_players()[1].hitpt, 0);
  ASSERT_TRUE(save_own_record());
  EXPECT_EQ(file_players()[1].hitpt, 7);
  EXPECT_EQ(file_players()[1].bank, 1005u);
}

TEST_F(WorldTest, IndicesMovedByAnotherNodeAreFoundAgainByName) {
  std::vector<user_base> players = file_players();
  players.erase(players.begin());  // Bob removed by a roll-over elsewhere
  players.push_back(player("Dee", 3));
  put_players(players);
  cur().money = 1;
  ASSERT_TRUE(save_own_record());
  // Ann was at index 1; with Bob gone her name is found at 0, and the cached index follows.
  EXPECT_EQ(g.cur_user, 0);
  EXPECT_EQ(alias_of(cur()), "~!Ann");
  const std::vector<user_base> after = file_players();
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0].money, 1u);
  EXPECT_EQ(after[0].user_num, 0);
  EXPECT_EQ(field_text(after[2].name), "Dee");
}

TEST_F(WorldTest, AChangeThatDeclinesWritesNothing) {
  cur().money = 0;
  const std::string before = *env.get("userbase.dat");
  // A change that declines also counts as done. The index stays -1 inside change_players, so the
  // cache is not reloaded and Ann's 0 gold survives.
  EXPECT_EQ(change_players("a test", [](PlayerTable&, int) { return false; }), ChangeResult::done);
  EXPECT_EQ(*env.get("userbase.dat"), before);
  EXPECT_EQ(cur().money, 0u);  // still to be saved
}

TEST_F(WorldTest, LedgerHoldsWhatEachChangeMeantToAdd) {
  // The ledger is appended through Env as well, so this path names a file in memory.
  setenv("ZORV_LEDGER", "ledger.txt", 1);
  cur().money += 70;  // found in a fight
  ASSERT_TRUE(save_own_record());
  // A transfer of 30 to Cid moves gold and makes none.
  ASSERT_EQ(change_players("a transfer",
                           [](PlayerTable& t, int own) {
                             t.players[static_cast<size_t>(own)].bank -= 30;
                             t.players[static_cast<size_t>(t.find("Cid"))].bank += 30;
                             return true;
                           }),
            ChangeResult::done);
  unsetenv("ZORV_LEDGER");
  std::istringstream lines(*env.get("ledger.txt"));
  long long gold = 0, sum = 0;
  double dollars = 0;
  // The name of a change may hold spaces, so getline takes the rest of the line after the two
  // numbers.
  std::string what;
  int count = 0;
  while (lines >> gold >> dollars && std::getline(lines, what)) sum += gold, ++count;
  EXPECT_EQ(count, 2);
  // 70 from the save and 0 from the transfer: the save made Ann's 170 gold the new base, so the
  // visit is not counted twice, and -30 + 30 leaves the table's total as it was.
  EXPECT_EQ(sum, 70);
  EXPECT_EQ(file_players()[2].bank, 30u);
  EXPECT_EQ(cur().bank, 970u);
}

}  // namespace
