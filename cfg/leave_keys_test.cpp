// Ctrl-C and Ctrl-\ leave zorvcfg without saving from every screen: at once when nothing
// is unsaved, after a Y to the question when something is.
#include <gtest/gtest.h>

#include <functional>

#include "cfg/cfg_testing.h"
#include "cfg/state.h"
#include "records/field.h"
#include "records/record_samples.h"

namespace cfg {
namespace {

constexpr int kCtrlC = 3, kCtrlBackslash = 28;
constexpr const char* kLeftMessage = "left without saving; what was not saved yet is not written";
constexpr const char* kQuestion =
    "There are changes that are not saved. Leave without saving? (Y/N)";

class LeaveKeys : public CfgTest {
 public:
  void SetUp() override {
    CfgTest::SetUp();
    write_config(sample());
    user_base u = sample_player("Ann Smith", "~!Bob", 0);
    u.level = 2;
    write_players({u});
    write_monsters("level_01.dat", monsters(1, 12));
  }
  // The files as the test wrote them.
  void files_as_they_were() {
    EXPECT_EQ(read_file("zorv.cfg"), config_bytes);
    EXPECT_EQ(read_file("userbase.dat"), players_bytes);
    EXPECT_EQ(read_file("level_01.dat"), monsters_bytes);
  }
  void remember_files() {
    config_bytes = read_file("zorv.cfg");
    players_bytes = read_file("userbase.dat");
    monsters_bytes = read_file("level_01.dat");
  }
  std::string config_bytes, players_bytes, monsters_bytes;
};

// `n` Down keys on the main screen, then `then`.
std::vector<int> downs(int n, std::vector<int> then) {
  std::vector<int> keys(static_cast<size_t>(n), CfgTest::kDown);
  keys.insert(keys.end(), then.begin(), then.end());
  return keys;
}

// Where a leave key is pressed: the keys that get there, and those that make a change there.
struct Place {
  const char* where;
  std::vector<int> to_get_there;
  std::vector<int> a_change;
};
const Place kPlaces[] = {
    {"main screen", {}, downs(2, {CfgTest::kEnter, '3', '0', CfgTest::kEnter})},
    {"typing an entry", downs(2, {CfgTest::kEnter, '4'}), {}},
    {"armor list",
     downs(8, {CfgTest::kEnter}),
     {CfgTest::kEnter, 'M', 'a', 'i', 'l', CfgTest::kEnter}},
    {"player editor",
     downs(7, {CfgTest::kEnter}),
     {CfgTest::kDown, CfgTest::kDown, CfgTest::kPgUp}},
    {"monster editor",
     downs(10, {CfgTest::kEnter}),
     {CfgTest::kEnter, 'W', 'o', 'l', 'f', CfgTest::kEnter}},
};

void queue(CfgTest& t, const std::vector<int>& keys) {
  for (int k : keys) t.keys({k});
}

TEST_F(LeaveKeys, WithoutChangesEitherKeyLeavesAtOnceFromEveryScreen) {
  for (int leave : {kCtrlC, kCtrlBackslash}) {
    for (const Place& p : kPlaces) {
      SCOPED_TRACE(std::string(p.where) + " key " + std::to_string(leave));
      TearDown();
      SetUp();
      remember_files();
      queue(*this, p.to_get_there);
      keys({leave});
      EXPECT_EQ(run(), 1);
      EXPECT_EQ(message, kLeftMessage);
      files_as_they_were();
    }
  }
}

TEST_F(LeaveKeys, WithAChangeTheKeyAsksAndYLeavesWithTheFilesAsTheyWere) {
  for (const Place& p : kPlaces) {
    if (p.a_change.empty()) continue;
    SCOPED_TRACE(p.where);
    TearDown();
    SetUp();
    remember_files();
    queue(*this, p.to_get_there);
    queue(*this, p.a_change);
    keys({kCtrlC, 'Y'});
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(message, kLeftMessage);
    EXPECT_EQ(text(at_key(script.at_key.size() - 1), 25, 1, 80), pad(kQuestion, 80));
    files_as_they_were();
  }
}

// Any answer but Y puts the screen back as it was and the editing goes on; the change is
// still there and is saved as usual.
TEST_F(LeaveKeys, AnyOtherAnswerGoesOnWhereTheSysopWas) {
  keys({kDown, kDown, kEnter, '3', '0', 13, kCtrlBackslash, 'n'});
  repeat(kDown, 9);
  keys({kEnter});
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(read_config().max_users, 30);
  EXPECT_EQ(text(at_key(7), 25, 1, 80), pad(kQuestion, 80));
  EXPECT_TRUE(at_key(6) == at_key(8));  // the screen the question came over, and after it
}

}  // namespace
}  // namespace cfg
