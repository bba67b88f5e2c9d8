// The news and the talk wall while several callers play at once: the roll-over and the
// trim read the file as it is under the lock, so they happen once however many nodes
// see the need, and no entry another node appended is lost.
#include <functional>

#include "game/board/at_once_comms.h"
#include "game/board/news.h"
#include "game/board/talk_wall.h"
#include "records/game_lock.h"
#include "records/posix_env.h"
#include "records/testing/fault_env.h"

namespace {

using NewsAtOnce = AtOnceComms;

const std::string kYesterday = "6\nBob was killed by a rat\nCy beats Babs at darts\n";

// Two or three nodes see the new day before either has rolled the news over; between
// their roll-overs (and after) other nodes append today's entries.
TEST_F(NewsAtOnce, TheRollOverIsMadeOnceHoweverManyNodesSeeTheNewDay) {
  for (int nodes : {2, 3}) {
    SCOPED_TRACE(nodes);
    write_text(kNewsFile, kYesterday);
    std::remove(kOldNewsFile);
    int saw_the_new_day = 0;
    for (int n = 0; n < nodes; ++n) saw_the_new_day += open_news();
    EXPECT_EQ(saw_the_new_day, nodes);
    reset_news();
    write_news("Ann got drunk\n");
    for (int n = 1; n < nodes; ++n) reset_news();
    write_news("Bob beats Babs at darts\n");
    EXPECT_EQ(text(kOldNewsFile), kYesterday);
    EXPECT_EQ(text(kNewsFile), "7\nAnn got drunk\nBob beats Babs at darts\n");
    EXPECT_EQ(open_news(), 0);
  }
}

TEST_F(NewsAtOnce, TheDailyMaintenanceRollsOverUnderItsOwnLock) {
  write_text(kNewsFile, kYesterday);
  std::string why;
  EXPECT_TRUE(roll_news_over(why)) << why;
  EXPECT_TRUE(roll_news_over(why)) << "a second call the same day changes nothing";
  EXPECT_EQ(text(kOldNewsFile), kYesterday);
  EXPECT_EQ(text(kNewsFile), "7\n");
}

TEST_F(NewsAtOnce, AMissingNewsFileIsStartedUnderTheLock) {
  EXPECT_EQ(open_news(), 1) << "left to the roll-over";
  EXPECT_FALSE(file_exists(kNewsFile));
  reset_news();
  EXPECT_EQ(read_file(kNewsFile), "7\r\n");
  EXPECT_FALSE(file_exists(kOldNewsFile));
}

// A roll-over whose write fails, or that is killed anywhere: yesterday's file is old or
// whole, and after the next roll-over every entry is in one of the two files, once.
TEST_F(NewsAtOnce, AFailedOrKilledRollOverIsMadeWholeByTheNext) {
  using Plan = std::function<void(FaultEnv&)>;
  std::vector<std::pair<std::string, Plan>> plans;
  for (int write = 0; write < 2; ++write)
    for (const Fault fault :
         {Fault::kNoSpace, Fault::kIoError, Fault::kSyncFails, Fault::kRenameFails})
      plans.push_back({"write " + std::to_string(write) + ", " + fault_name(fault),
                       [=](FaultEnv& e) { e.fail_write(write, fault); }});
  for (long at = 0; at <= 60; at += 6)
    plans.push_back({"killed after " + std::to_string(at) + " bytes",
                     [=](FaultEnv& e) { e.crash_after_bytes(at, Crash::kProcessKill); }});
  for (int write = 0; write < 2; ++write)
    plans.push_back({"killed after the rename of write " + std::to_string(write),
                     [=](FaultEnv& e) { e.crash_after_rename(write, Crash::kPowerLoss); }});
  for (const auto& [what, plan] : plans) {
    SCOPED_TRACE(what);
    write_text(kNewsFile, kYesterday);
    std::remove(kOldNewsFile);
    {
      FaultEnv faults(posix_env());
      plan(faults);
      EnvScope scope(faults);
      testing::internal::CaptureStderr();
      reset_news();
      testing::internal::GetCapturedStderr();
    }
    if (file_exists(kOldNewsFile)) {
      EXPECT_EQ(text(kOldNewsFile).rfind(kYesterday, 0), 0u) << "yesterday's news, whole";
    }
    write_news("Ann got drunk\n");  // another node, before the next roll-over
    if (open_news()) reset_news();
    // Yesterday's news once; today's entry once, in today's file, or (when the node was
    // killed between the two rewrites, and the entry came before the next roll-over) at
    // the end of yesterday's.
    const std::string old = text(kOldNewsFile), today = text(kNewsFile);
    EXPECT_EQ(old.rfind(kYesterday, 0), 0u) << old;
    EXPECT_EQ(occurrences(old + today, "Bob was killed by a rat"), 1u);
    EXPECT_EQ(occurrences(old + today, "Ann got drunk"), 1u) << old << today;
    EXPECT_EQ(today.rfind("7\n", 0), 0u) << today;
  }
}

std::string wall_of(int lines) {
  std::string wall;
  for (int i = 1; i <= lines; ++i) wall += "line " + std::to_string(i) + "\n";
  return wall;
}

// The lines from `first` to `last` of wall_of.
std::string lines_of(int first, int last) {
  std::string out;
  for (int i = first; i <= last; ++i) out += "line " + std::to_string(i) + "\n";
  return out;
}

// Two nodes both read a wall of 27 lines and both trim it: it loses one line, as for one
// reader. A line appended before the trims is kept, and the wall then loses two.
TEST_F(NewsAtOnce, TwoReadersOfALongWallTrimItAsOneAndKeepWhatCameMeanwhile) {
  struct {
    const char* what;
    bool append;
    std::string after;
  } cases[] = {
      {"nothing came meanwhile", false, lines_of(2, 27)},
      {"a line came meanwhile", true, lines_of(3, 27) + "Cy says \"hello\"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_text(kTalkFile, wall_of(27));
    if (c.append) write_talk("Cy says \"hello\"\n");
    del_line();
    del_line();
    EXPECT_EQ(text(kTalkFile), c.after);
  }
}

TEST_F(NewsAtOnce, AShortWallIsNotTrimmed) {
  for (int lines : {0, 1, 26}) {
    SCOPED_TRACE(lines);
    write_text(kTalkFile, wall_of(lines));
    std::string why;
    EXPECT_TRUE(trim_wall(why));
    EXPECT_EQ(text(kTalkFile), wall_of(lines));
  }
}

// While another node holds the lock for longer than a node waits, an entry is left out
// (the sysop's log says so) and the call goes on.
TEST_F(NewsAtOnce, AnEntryThatCannotHaveTheLockIsLeftOutAndLogged) {
  write_text(kNewsFile, "7\n");
  GameLock other_node;
  ASSERT_TRUE(other_node.try_acquire(game_dir()));
  testing::internal::CaptureStderr();
  EXPECT_EQ(write_news("Ann got drunk\n"), 0);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("an entry of the news was not done"), std::string::npos) << log;
  EXPECT_EQ(text(kNewsFile), "7\n");
}

}  // namespace
