// Choosing a numbered file of a family and loading the caller's story set.
#include "game/hills/story_set.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>

#include "ems/emssubr.h"
#include "game/testing/session.h"
#include "records/field.h"
#include "records/record_file.h"

namespace {

class StorySet : public Session {
 public:
  void SetUp() override {
    Session::SetUp();
    ::unlink((dir_ + "item_01.dat").c_str());
    g.conf = conf;
  }
  // The files of the game directory become exactly `names` (empty files will do for
  // choosing).
  void files(const std::vector<std::string>& names) {
    for (const std::string& n : names) write_file(n, "");
  }
  // The caller with `games_won` knighthoods is player 0.
  void caller_with(int games_won) {
    g.user_cnt = 1;
    g.cur_user = 0;
    user_base u = make_player("Ann Smith", "~!Bob", 0);
    u.games_won = static_cast<int16_t>(games_won);
    user_rec(0) = u;
  }
  std::string chosen(int won, const std::string& pre = "item_") {
    std::string name = "untouched";
    if (find_file(name, won, pre) != 0) return name;
    return name.substr(dir_.size());
  }
};

TEST_F(StorySet, WonGamesChooseTheFileAndWrapRound) {
  files({"item_01.dat", "item_02.dat"});
  struct {
    int won;
    const char* file;
  } cases[] = {
      {1, "item_01.dat"},
      {2, "item_02.dat"},
      {3, "item_01.dat"},  // 3 mod 2 = 1
      {6, "item_02.dat"},  // 5 won games: 6 mod 2 = 0
  };
  for (auto& c : cases) EXPECT_EQ(chosen(c.won), c.file) << c.won;
}

TEST_F(StorySet, TheTenthOfTwelveFilesHasNoLeadingZero) {
  std::vector<std::string> names;
  for (int n = 1; n <= 12; ++n)
    names.push_back((n < 10 ? "item_0" : "item_") + std::to_string(n) + ".dat");
  files(names);
  EXPECT_EQ(chosen(9), "item_09.dat");
  EXPECT_EQ(chosen(10), "item_10.dat");
  EXPECT_EQ(chosen(12), "item_12.dat");
  EXPECT_EQ(chosen(13), "item_01.dat");
}

TEST_F(StorySet, FilesCountWhateverTheirCaseAndBallTextsEndInTxt) {
  files({"ITEM_01.DAT", "Item_02.dat", "item_03.txt", "kingb_01.txt", "KINGB_02.TXT",
         "kingb_03.dat"});
  EXPECT_EQ(chosen(3), "item_01.dat");  // two story sets: 3 wraps to 1
  EXPECT_EQ(chosen(2, "kingb_"), "kingb_02.txt");
  EXPECT_EQ(chosen(3, "kingb_"), "kingb_01.txt");
}

TEST_F(StorySet, NoFileOfTheFamilyLeavesTheNameUntouched) {
  files({"item_01.txt", "items_01.dat"});
  EXPECT_EQ(chosen(1), "untouched");
}

// The story set read through the expanded-memory table and through the array gives the
// same records, past the first page of 14 records too.
TEST_F(StorySet, LoadsTheRecordsWithAndWithoutExpandedMemory) {
  write_story_set("item_01.dat", 20);
  write_story_set("item_02.dat", 49);
  for (int ems : {1, 0}) {
    SCOPED_TRACE(ems);
    reset_game_state();
    ems_state_reset();
    g.conf = conf;
    g.ems = ems && etinit(et1) == 0;
    ASSERT_EQ(g.ems, ems);
    caller_with(3);  // 4 wraps to the second set
    open_game();
    ASSERT_EQ(g.item_size, 49);
    for (int k = 0; k < 49; ++k) {
      const gameitem want = make_story_record(k, "item_02");
      const gameitem& got = game_rec(k);
      EXPECT_EQ(field_text(got.placename), field_text(want.placename)) << k;
      EXPECT_EQ(field_text(got.helpawnser), field_text(want.helpawnser)) << k;
      EXPECT_EQ(got.amt_item, want.amt_item) << k;
    }
    // Two records of one table: the first must be copied before the second is reached.
    const gameitem first = game_rec(0);
    const gameitem& far = game_rec(30);
    EXPECT_EQ(field_text(first.item_their), "item 0");
    EXPECT_EQ(field_text(far.item_their), "item 30");
    etclose(et1);
  }
}

// The expanded-memory table holds 70 records (five pages of 14): a larger story set
// stops at the first element past them.
TEST_F(StorySet, AStorySetLargerThanTheTableEndsTheProgram) {
  write_story_set("item_01.dat", 71);
  g.ems = etinit(et1) == 0;
  caller_with(0);
  testing::internal::CaptureStderr();
  try {
    open_game();
    ADD_FAILURE() << "open_game returned";
  } catch (const ProgramEnded& end) {
    EXPECT_EQ(end.code, 1);
  }
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("\nTerminated: Etmap failed for 71\n"), std::string::npos) << errors;
  etclose(et1);
}

TEST_F(StorySet, AnIncompleteLastRecordIsLeftOut) {
  write_story_set("item_01.dat", 3);
  write_file("item_01.dat", read_file("item_01.dat") + std::string(100, 'x'));
  caller_with(0);
  open_game();
  EXPECT_EQ(g.item_size, 3);
  EXPECT_EQ(field_text(game_rec(2).placename), "item_01 place 2");
}

// The story set is loaded after the exit handler is installed: the player is saved, but
// the statistics, not read yet, are left as they are.
TEST_F(StorySet, AMissingStorySetIsNamedAndEndsTheVisit) {
  date_stats ds = zero_record<date_stats>();
  ds.yesterday_date = 6;
  ds.days_played = 41;
  write_stats(ds);
  const std::string stats_before = read_file("dstats.dat");
  write_players({make_player("Ann Smith", "~!Bob", 0)});
  keys(" ");
  testing::internal::CaptureStderr();
  const int code = play();
  const std::string local = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 0);  // the exit handler has run
  EXPECT_NE(
      local.find("cant open a story set: there is no item_??.dat file in the game directory " +
                 dir_),
      std::string::npos)
      << local;
  EXPECT_EQ(read_file("dstats.dat"), stats_before);
  EXPECT_EQ(players().at(0).date, 7);
}

TEST_F(StorySet, AChosenFileThatCannotBeReadIsNamed) {
  files({"item_01.dat"});
  ::mkdir((dir_ + "item_02.dat").c_str(), 0755);  // counts as a member but is no file
  auto u = make_player("Ann Smith", "~!Bob", 0);
  u.games_won = 1;
  write_players({u});
  keys(" ");
  testing::internal::CaptureStderr();
  play();
  const std::string local = testing::internal::GetCapturedStderr();
  EXPECT_NE(local.find("cant open " + dir_ + "item_02.dat"), std::string::npos) << local;
}

// A price below zero would pay the caller for what he buys: the set is refused at the
// start of the visit, with the record named for the sysop, as an unreadable set is. So
// is a price that is no number. The player is saved as he was.
TEST_F(StorySet, ASetWithANegativePriceIsRefusedWithTheRecordNamed) {
  struct {
    float price;
    const char* shown;
  } cases[] = {{-12.5f, "-12.50"}, {-0.01f, "-0.01"}, {std::nanf(""), "nan"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    TearDown();  // each case a visit of its own
    SetUp();
    std::vector<gameitem> set;
    for (int k = 0; k < 49; ++k) set.push_back(make_story_record(k));
    set[7].amt_item = c.price;
    write_file("item_01.dat", encode_records(set.data(), set.size()));
    user_base u = make_player("Ann Smith", "~!Bob", 0);
    u.currency = 40.0f;
    write_players({u});
    keys(" ");
    testing::internal::CaptureStderr();
    const int code = play();
    const std::string local = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0);  // the exit handler has run
    EXPECT_NE(local.find(dir_ + "item_01.dat: record 7 (item 7) has the price " +
                         std::string(c.shown) + "; a price is 0 or more. Mend it with questry."),
              std::string::npos)
        << local;
    EXPECT_EQ(players().at(0).currency, 40.0f);
  }
}

// A free item is no fault.
TEST_F(StorySet, APriceOfZeroIsTaken) {
  std::vector<gameitem> set;
  for (int k = 0; k < 3; ++k) set.push_back(make_story_record(k));
  set[1].amt_item = 0.0f;
  write_file("item_01.dat", encode_records(set.data(), set.size()));
  caller_with(0);
  EXPECT_EQ(open_game(), 0);
  EXPECT_EQ(g.item_size, 3);
  EXPECT_EQ(game_rec(1).amt_item, 0.0f);
}

}  // namespace
