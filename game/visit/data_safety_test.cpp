// One copy of the game at a time, and a visit that ends at any prompt saves as Q does.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "game/testing/session.h"
#include "records/field.h"
#include "records/game_lock.h"

namespace {

class DataSafety : public BothStores {};

// Every file of the game directory with its bytes.
std::map<std::string, std::string> directory(const Session& s) {
  std::map<std::string, std::string> files;
  DIR* d = opendir(s.dir_.c_str());
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") files[name] = s.read_file(name);
  }
  closedir(d);
  return files;
}

TEST_P(DataSafety, ACallerOnASecondNodeIsSentBackAndNothingIsTouched) {
  write_players({make_player("Ann Smith", "~!Bob", 0)});
  write_file("bull.txt", "yesterday's list");
  GameLock other_node;
  ASSERT_TRUE(other_node.try_acquire(dir_));
  const auto before = directory(*this);
  keys(" pq");
  EXPECT_EQ(play(), 0);
  EXPECT_EQ(directory(*this), before);
  EXPECT_NE(
      sent().find(
          "Zorv is being played on another node right now.\n\rPlease come back in a few minutes."),
      std::string::npos);
  EXPECT_EQ(sent().find("ZORV"), std::string::npos);     // no opening screen
  EXPECT_EQ(sent().find("\x1b[6n"), std::string::npos);  // not even the ANSI question
  EXPECT_GE(clock.now_ms, 3000);  // a short wait before the board takes the line back
}

TEST_P(DataSafety, TheLockIsFreeAgainAfterAVisit) {
  write_players({make_player("Ann Smith", "~!Bob", 0)});
  keys(" q");
  EXPECT_EQ(play(), 0);
  GameLock next_caller;
  EXPECT_TRUE(next_caller.try_acquire(dir_));
}

TEST_P(DataSafety, TemporariesOfAKilledRewriteAreSweptOnceTheLockIsHeld) {
  write_players({make_player("Ann Smith", "~!Bob", 0)});
  write_file("userbase.dat.tmpQ1w2E3", "half a player file");
  keys(" q");
  EXPECT_EQ(play(), 0);
  EXPECT_FALSE(file_exists("userbase.dat.tmpQ1w2E3"));
  EXPECT_EQ(players().size(), 1u);
}

// A hang-up at each prompt of the list, the status screen and the daily log saves the
// player and writes the bulletins and statistics, as a Q would.
TEST_P(DataSafety, AHangUpAtAnyPromptSavesAsQDoes) {
  struct {
    const char* where;
    const char* keys;
  } cases[] = {
      {"opening list", " l"},    {"opening status", " v"},    {"village list", " py"},
      {"village status", " pv"}, {"who was on today", " pu"}, {"list pause", " l"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.where);
    TearDown();
    SetUp();
    std::vector<user_base> ps{make_player("Ann Smith", "~!Bob", 0)};
    ps[0].money = 4321;
    ps[0].hitpt = 99;  // above full: the status screen lowers it
    if (std::string(c.where) == "list pause")
      for (int i = 1; i < 20; ++i) ps.push_back(make_player("P" + std::to_string(i), "~!P", i));
    write_players(ps);
    keys(c.keys);
    hang_up_after_keys();
    EXPECT_EQ(play(), 0);
    const auto saved = players();
    ASSERT_EQ(saved.size(), ps.size());
    EXPECT_EQ(saved[0].date, 7);
    EXPECT_EQ(saved[0].money, 4321u);
    EXPECT_EQ(saved[0].village, 0);
    EXPECT_TRUE(file_exists("bull.ans"));
    EXPECT_TRUE(file_exists("bull.txt"));
    EXPECT_NE(std::string(field_text(stats().user_log[0])).find(" exit at  2:30pm "),
              std::string::npos);
  }
}

// A data file that is there but cannot be read is never taken for a missing one: the
// start-up ends with the message, and the file is left as it is (a directory stands in
// for a file that cannot be read, which works for root too).
TEST_P(DataSafety, AnUnreadableDataFileEndsTheStartUpAndIsKept) {
  struct {
    const char* file;
    int code;  // 1 at start-up, which then writes nothing; 0 once the visit has begun
    const char* message;
  } cases[] = {
      {"userbase.dat", 1, "cannot open file\n"},     {"dstats.dat", 1, "cannot open file\n"},
      {"level_01.dat", 1, "cannot open "},           {"zorvnews.txt", 0, "zorvnews.txt not found"},
      {"zorvmess.txt", 0, "zorvmess.txt not found"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.file);
    TearDown();
    SetUp();
    if (std::string(c.file) != "userbase.dat")
      write_players({make_player("Ann Smith", "~!Bob", 0)});
    const std::string players_before = read_file("userbase.dat");
    ::unlink((dir_ + c.file).c_str());
    ASSERT_EQ(::mkdir((dir_ + c.file).c_str(), 0755), 0);
    keys("  y");
    keys("Bob\ry");
    keys("m p q");
    testing::internal::CaptureStderr();
    EXPECT_EQ(play(), c.code);
    const std::string why = testing::internal::GetCapturedStderr();
    EXPECT_NE(sent().find(c.message), std::string::npos);
    EXPECT_NE(why.find(c.file), std::string::npos) << why;
    EXPECT_EQ(sent().find("The village square"), std::string::npos);
    struct stat st;
    ASSERT_EQ(::stat((dir_ + c.file).c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));  // neither replaced nor written
    if (c.code == 1) {                 // nothing written at all
      EXPECT_EQ(read_file("userbase.dat"), players_before);
      EXPECT_FALSE(file_exists("bull.txt"));
    }
    if (std::string(c.file) == "userbase.dat") {
      EXPECT_EQ(sent().find("not on the user list"), std::string::npos);  // nobody registered
      EXPECT_FALSE(file_exists("bull.txt"));
      EXPECT_FALSE(file_exists("dstats.dat"));
    }
  }
}

// A file the sysop made read-only (no write bit for anyone) is not replaced by the game's
// own copy: its rewrite fails as a write to it would, is told so, and the file is kept
// with its mode.
TEST_P(DataSafety, AReadOnlyDataFileIsToldAndKept) {
  struct {
    const char* file;
    const char* message;
  } cases[] = {
      {"userbase.dat", "Cant open "},
      {"dstats.dat", "Can't open "},
      {"zorvnews.txt", "zorvnews.txt not found"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.file);
    TearDown();
    SetUp();
    write_players({make_player("Ann Smith", "~!Bob", 0)});
    write_stats(zero_record<date_stats>());
    write_file("zorvnews.txt", "6\r\n~!Bob ~&was killed by a monster of the hills\r\n");
    const std::string before = read_file(c.file);
    ASSERT_EQ(::chmod((dir_ + c.file).c_str(), 0444), 0);
    keys(" pq ");  // the last key answers the pause after a failed save
    testing::internal::CaptureStderr();
    play();
    const std::string why = testing::internal::GetCapturedStderr();
    EXPECT_NE(sent().find(c.message), std::string::npos) << sent();
    EXPECT_NE(why.find(c.file + std::string(": Permission denied")), std::string::npos) << why;
    EXPECT_EQ(read_file(c.file), before);
    struct stat st;
    ASSERT_EQ(::stat((dir_ + c.file).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    for (const auto& [name, bytes] : directory(*this))
      EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
  }
}

// A partial record after the last player is no player, and the save puts it back after
// them as it was, also when a new player registers before it.
TEST_P(DataSafety, TheBytesAfterTheLastWholePlayerAreKept) {
  write_players({make_player("Ann Smith", "~!Bob", 0), make_player("Cy Jones", "~^Cy", 1)});
  const std::string tail(100, 'x');
  write_file("userbase.dat", read_file("userbase.dat") + tail);
  keys(" q");
  EXPECT_EQ(play(), 0);
  std::string saved = read_file("userbase.dat");
  EXPECT_EQ(saved.size(), 1052u);
  EXPECT_EQ(saved.substr(2 * user_base::kSize), tail);
  EXPECT_EQ(players().size(), 2u);
  start_new_visit();
  write_door_sys("Dee Newcomer");
  keys("  y");
  keys("Dee\ry");
  keys("m q");
  play();
  saved = read_file("userbase.dat");
  ASSERT_EQ(players().size(), 3u);
  EXPECT_EQ(saved.substr(3 * user_base::kSize), tail);
}

TEST_P(DataSafety, AnUnreadableScreenFileEndsTheCallWithItsName) {
  write_players({make_player("Ann Smith", "~!Bob", 0)});
  ::unlink((dir_ + "zorvmen1.ans").c_str());
  ASSERT_EQ(::mkdir((dir_ + "zorvmen1.ans").c_str(), 0755), 0);
  keys(" p");
  testing::internal::CaptureStderr();
  play();
  const std::string why = testing::internal::GetCapturedStderr();
  EXPECT_NE(sent().find("cannot open zorvmen1.ans\n"), std::string::npos);
  EXPECT_NE(why.find("zorvmen1.ans"), std::string::npos);
  EXPECT_EQ(players().at(0).date, 7);  // the exit handler saved him
}

ZORV_BOTH_STORES(DataSafety);

}  // namespace
