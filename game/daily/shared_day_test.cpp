// The day's statistics and the roll-over as transactions, over files in memory: two nodes
// meeting a new day, a player on a node during the roll-over, a node dying at each write.
#include "game/daily/shared_day.h"

#include <gtest/gtest.h>

#include <optional>

#include "door/door.h"
#include "game/core/players.h"
#include "game/core/record_store.h"
#include "game/core/state.h"
#include "game/world/world.h"
#include "records/field.h"
#include "records/node_slots.h"
#include "records/record_file.h"
#include "records/testing/fault_env.h"
#include "records/testing/mem_env.h"

namespace {

constexpr int kToday = 7;

user_base player(const std::string& name, uint32_t bank, int days_off = 0) {
  user_base u = zero_record<user_base>();
  copy_field(u.name, name);
  copy_field(u.alias, "~!" + name);
  u.level = 1;
  u.money = 100;
  u.bank = bank;
  u.days_off = static_cast<int16_t>(days_off);
  return u;
}

// The count of 3 and the line in row 1 are leftovers to watch: a new day must drop them, while an
// ordinary day counts on from 3.
date_stats stats_of_day(int day, int days_played) {
  date_stats ds = zero_record<date_stats>();
  ds.yesterday_date = static_cast<int16_t>(day);
  ds.days_played = static_cast<int16_t>(days_played);
  ds.users_on_today = 3;
  copy_field(ds.user_log[1], date_stats::kLogWidth, "~!Old arrived yesterday");
  return ds;
}

// Each node is played in turn in one process. reset_program_state wipes the globals between them,
// so what one node passes to the next goes through `files`, as it would through the shared
// directory.
class SharedDay : public ::testing::Test {
 protected:
  void SetUp() override { files.put("dstats.dat", encode_records(&yesterday, 1)); }
  void TearDown() override { reset_program_state(); }

  // A node of caller `name` starting its visit over `env`: his record loaded from the
  // file, then the day's transaction.
  void node_arrives(const std::string& name, Env& env) {
    // The environment is switched back on return but the globals stay, so a test can look at g.ds
    // and cur() of the node that arrived last.
    EnvScope scope{env};
    reset_program_state();
    td.players_at_once = 8;
    td.TDUserName = name;
    // Limit for the roll-over: the players made with 9 days off are past it, those with 0 are not.
    g.conf.max_days_off = 5;
    g.now_date = kToday;
    g.now_time = " 2:30pm";
    g.all_date = "03/07/2026";
    g.user.assign(16, zero_record<user_base>());
    PlayerTable table;
    std::string why;
    // A failed ASSERT leaves only this helper; the test that called it carries on with its own
    // checks.
    ASSERT_TRUE(read_player_table("", table, why)) << why;
    // Must come before arrive_today, which takes the arrival's row and alias from the loaded
    // caller.
    load_player_cache(table, table.find(name));
    arrive_today();
  }
  std::vector<user_base> file_players() const {
    return decode_records<user_base>(*files.get("userbase.dat"));
  }
  // The tests dereference the result unchecked, so they ask only for players they expect to be in
  // the file.
  std::optional<user_base> file_player(const std::string& name) const {
    for (const user_base& u : file_players())
      if (field_text(u.name) == name) return u;
    return std::nullopt;
  }
  date_stats file_stats() const {
    const std::string bytes = *files.get("dstats.dat");
    // Catches a file cut short, which would otherwise show up only as odd values or a throw from
    // at(0).
    EXPECT_EQ(bytes.size(), date_stats::kSize);
    return decode_records<date_stats>(bytes).at(0);
  }

  const date_stats yesterday = stats_of_day(kToday - 1, 40);
  MemEnv files;
};

// Ann's node finds day 6 and rolls over: days played go from 40 to 41 and the count to 2. Bob's
// node finds day 7 and only adds himself, giving 3. A second roll-over would show as 42 days and
// as interest on Ann's 1100 rather than her 1000.
TEST_F(SharedDay, TwoNodesMeetingANewDayRollItOverOnce) {
  const std::vector<user_base> start{player("Ann", 1000), player("Bob", 50), player("Cid", 0)};
  files.put("userbase.dat", encode_records(start.data(), start.size()));
  node_arrives("Ann", files);
  node_arrives("Bob", files);
  const date_stats ds = file_stats();
  EXPECT_EQ(ds.days_played, 41);
  EXPECT_EQ(ds.yesterday_date, kToday);
  EXPECT_EQ(ds.users_on_today, 3);  // the roll-over counts its own caller twice, as ever
  EXPECT_NE(std::string(field_text(ds.user_log[0])).find("Ann"), std::string::npos);
  EXPECT_NE(std::string(field_text(ds.user_log[1])).find("Bob"), std::string::npos);
  EXPECT_EQ(file_player("Ann")->bank, 1100u);  // interest once
  EXPECT_EQ(file_player("Bob")->bank, 55u);
  EXPECT_EQ(file_player("Cid")->days_off, 1);
  EXPECT_EQ(g.ds, ds);  // the second node reads the first one's day
  EXPECT_EQ(cur().bank, 55u);
}

// Away too long: removed unless he is the caller or on another node right now.
TEST_F(SharedDay, TheRollOverRemovesNobodyWhoIsOn) {
  // Gone, Ann and Awake are all 9 days off against a limit of 5, so only being the caller or being
  // on a node keeps a player. Here, at 0, is the ordinary case.
  const std::vector<user_base> start{player("Gone", 5, 9), player("Ann", 10, 9),
                                     player("Awake", 5, 9), player("Here", 5, 0)};
  files.put("userbase.dat", encode_records(start.data(), start.size()));
  // Declared outside the block below so that the slot is still held while Ann's node rolls the day
  // over.
  NodeSlot other;
  NodeNote note;
  note.node = 2;
  note.at_once = 8;
  note.pid = 1;
  note.name = "Awake";
  int error = 0;
  {
    EnvScope scope{files};
    ASSERT_TRUE(other.claim("", 8, note, error));
  }
  node_arrives("Ann", files);
  const std::vector<user_base> after = file_players();
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(field_text(after[0].name), "Ann");
  EXPECT_EQ(field_text(after[1].name), "Awake");
  EXPECT_EQ(field_text(after[2].name), "Here");
  // The records start with user_num 0, so matching numbers show that the roll-over renumbered
  // those left.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(after[static_cast<size_t>(i)].user_num, i) << i;
  EXPECT_EQ(field_text(cur().name), "Ann");
  // Ann was at index 1 before Gone was removed; the cached index has to follow her to 0.
  EXPECT_EQ(g.cur_user, 0);
  // The slot was claimed in `files`, so it is released with the same environment in place.
  EnvScope scope{files};
  other.release();
}

TEST_F(SharedDay, AnOrdinaryDayWritesOnlyTheStatistics) {
  const std::vector<user_base> start{player("Ann", 1000)};
  files.put("userbase.dat", encode_records(start.data(), start.size()));
  const date_stats today = stats_of_day(kToday, 40);
  files.put("dstats.dat", encode_records(&today, 1));
  // Passes the writes on to `files` and records them, so a needless rewrite of the player file
  // would be seen even if its bytes were the same.
  FaultEnv watch(files);
  node_arrives("Ann", watch);
  ASSERT_EQ(watch.writes().size(), 1u);
  EXPECT_EQ(watch.writes()[0].path, "dstats.dat");
  EXPECT_EQ(file_stats().users_on_today, 4);
  EXPECT_EQ(file_stats().days_played, 40);
  EXPECT_EQ(file_player("Ann")->bank, 1000u);
}

// A node dies at every point of the new day's writes; the next node then starts. Each file
// is whole, and the day is counted once, the interest paid at most once.
TEST_F(SharedDay, ANodeDyingInTheRollOverNeverRunsItTwice) {
  const std::vector<user_base> start{player("Ann", 1000), player("Bob", 200)};
  const std::string players_bytes = encode_records(start.data(), start.size());
  long total_bytes = 0;
  {
    // A trial run on its own files measures how many bytes a whole roll-over writes, so that the
    // crash points below span both files.
    MemEnv probe;
    probe.put("userbase.dat", players_bytes);
    probe.put("dstats.dat", encode_records(&yesterday, 1));
    FaultEnv learn(probe);
    node_arrives("Ann", learn);
    ASSERT_EQ(learn.writes().size(), 2u);
    EXPECT_EQ(learn.writes()[0].path, "dstats.dat");  // the day's mark first
    total_bytes = learn.bytes_written();
  }
  // One crash point: the field that is not -1 says whether the node dies after that many bytes or
  // just after that rename.
  struct Point {
    long bytes;
    int rename;
  };
  std::vector<Point> points;
  for (long b = 0; b <= total_bytes; b += 997) points.push_back({b, -1});
  // Rename 0 puts the new dstats.dat in place with the player file still old; rename 1 completes
  // both.
  points.push_back({-1, 0});
  points.push_back({-1, 1});
  for (const Point& p : points) {
    for (Crash model : {Crash::kProcessKill, Crash::kPowerLoss}) {
      SCOPED_TRACE(std::string(crash_name(model)) + " at byte " + std::to_string(p.bytes) +
                   " / rename " + std::to_string(p.rename));
      // Both files go back to the day before in each round, since Bob's node has changed them in
      // the last one.
      files.put("userbase.dat", players_bytes);
      files.put("dstats.dat", encode_records(&yesterday, 1));
      {
        FaultEnv dying(files);
        if (p.rename >= 0)
          dying.crash_after_rename(p.rename, model);
        else
          dying.crash_after_bytes(p.bytes, model);
        node_arrives("Ann", dying);
      }
      // Bob's node writes without faults. If Ann's mark never reached the file he runs the
      // roll-over himself; if it did, he finds the day done. Either way the file says 41.
      node_arrives("Bob", files);
      const std::vector<user_base> after = file_players();
      ASSERT_EQ(after.size(), 2u);
      const date_stats ds = file_stats();
      EXPECT_EQ(ds.days_played, 41);
      for (const user_base& u : after) {
        // Ann may end with 1000 or 1100 and Bob with 200 or 220. The unpaid balance is allowed
        // because a death between the two files leaves the day counted without interest; a balance
        // above these would mean it was paid twice.
        const uint32_t before = field_text(u.name) == std::string("Ann") ? 1000u : 200u;
        EXPECT_TRUE(u.bank == before || u.bank == before + before / 10)
            << field_text(u.name) << " " << u.bank;
      }
    }
  }
}

}  // namespace
