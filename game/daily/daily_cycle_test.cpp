// Whole visits through the daily cycle: the statistics and the daily log from start-up
// to exit, the order of the exit handler's steps, and the ends between the two.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "game/daily/statistics.h"
#include "game/testing/session.h"
#include "records/field.h"

namespace {

class DailyCycle : public BothStores {
 public:
  static std::string row(const date_stats& ds, int i) {
    return std::string(field_text(ds.user_log[i]));
  }
  // The caller Bob at index 0, last seen on `date`.
  void caller_last_seen(int date) {
    auto u = make_player("Ann Smith", "~!Bob", 0);
    u.date = static_cast<int16_t>(date);
    write_players({u, make_player("Carl", "~!Carl", 1)});
  }
  date_stats stats_of(int yesterday, int users, int days) {
    date_stats ds = zero_record<date_stats>();
    ds.yesterday_date = static_cast<int16_t>(yesterday);
    ds.users_on_today = static_cast<int16_t>(users);
    ds.days_played = static_cast<int16_t>(days);
    copy_field(ds.user_log[1], "~!Carl earlier");
    return ds;
  }
};

const std::string kBobsArrival =
    "~!Bob " + std::string(22, ' ') + "~=arrived at  2:30pm 03/07/2026";

TEST_P(DailyCycle, TheVeryFirstStartUpDoesNotRollOver) {
  caller_last_seen(0);
  keys(" q");
  EXPECT_EQ(play(), 0);
  const date_stats ds = stats();
  EXPECT_EQ(ds.yesterday_date, 7);
  EXPECT_EQ(ds.days_played, 0);
  EXPECT_EQ(ds.users_on_today, 1);
  EXPECT_EQ(row(ds, 0), kBobsArrival + " exit at  2:30pm ");
  EXPECT_EQ(sent().find("First user of the day"), std::string::npos);
  EXPECT_NE(sent().find("This game has been running for 0 days"), std::string::npos);
}

TEST_P(DailyCycle, TheFirstStartUpOfADayRollsOver) {
  caller_last_seen(6);
  write_stats(stats_of(6, 9, 3));
  keys(" q");
  EXPECT_EQ(play(), 0);
  const date_stats ds = stats();
  EXPECT_EQ(ds.yesterday_date, 7);
  EXPECT_EQ(ds.days_played, 4);
  EXPECT_EQ(ds.users_on_today, 2);  // 1 at the roll-over, then this start-up
  EXPECT_EQ(row(ds, 1), "");
  EXPECT_NE(sent().find("First user of the day"), std::string::npos);
  EXPECT_NE(sent().find("This game has been running for 4 days"), std::string::npos);
}

// The 7th of April after the 7th of March is the same day to the game.
TEST_P(DailyCycle, TheSameDayOfTheMonthAMonthLaterIsTheSameDay) {
  set_date(2026, 4, 7);
  auto u = make_player("Ann Smith", "~!Bob", 0);
  u.date = 7;
  u.status = 1;  // killed on the 7th of March: still dead
  u.bank = 1000;
  write_players({u, make_player("Carl", "~!Carl", 1)});
  write_stats(stats_of(7, 5, 30));
  keys(" q");
  EXPECT_EQ(play(), 0);
  const date_stats ds = stats();
  EXPECT_EQ(ds.days_played, 30);
  EXPECT_EQ(ds.users_on_today, 6);
  EXPECT_EQ(row(ds, 1), "~!Carl earlier");
  EXPECT_EQ(row(ds, 0).substr(0, 40),
            ("~!Bob " + std::string(22, ' ') + "~=arrived at").substr(0, 40));
  EXPECT_EQ(players().at(0).status, 1);
  EXPECT_EQ(players().at(0).bank, 1000u);
}

TEST_P(DailyCycle, ASecondVisitReplacesTheFirstVisitsRow) {
  caller_last_seen(0);
  keys(" q");
  EXPECT_EQ(play(), 0);
  start_new_visit();
  set_date(2026, 3, 7, 16, 5);
  keys(" q");
  EXPECT_EQ(play(), 0);
  const date_stats ds = stats();
  EXPECT_EQ(row(ds, 0),
            "~!Bob " + std::string(22, ' ') + "~=arrived at  4:05pm 03/07/2026 exit at  4:05pm ");
  EXPECT_EQ(ds.users_on_today, 2);
}

TEST_P(DailyCycle, AShortStatisticsFileReplacesOnlyWhatItHas) {
  caller_last_seen(7);
  const date_stats full = stats_of(7, 3, 8);
  std::string bytes(date_stats::kSize, '\0');
  encode(full, reinterpret_cast<uint8_t*>(bytes.data()));
  write_file("dstats.dat", bytes.substr(0, 4));  // the day and the users on, no more
  keys(" q");
  EXPECT_EQ(play(), 0);
  const date_stats ds = stats();
  EXPECT_EQ(ds.yesterday_date, 7);
  EXPECT_EQ(ds.users_on_today, 4);
  EXPECT_EQ(ds.days_played, 0);
  EXPECT_EQ(read_file("dstats.dat").size(), date_stats::kSize);
}

// The handler's order: the exit log, the player file, the ANSI bulletin, the plain one,
// the statistics, then the words to the caller.
TEST_P(DailyCycle, TheExitHandlerWritesInItsOrder) {
  caller_last_seen(7);
  write_stats(stats_of(7, 1, 3));
  keys(" q");
  testing::internal::CaptureStderr();
  EXPECT_EQ(play(), 0);
  const std::string local = testing::internal::GetCapturedStderr();
  EXPECT_NE(local.find("\nSaving userbase.dat day is 7 "), std::string::npos);
  const std::string& out = sent();
  const char* steps[] = {
      "\n\r\n\r\n\r\n\r\n\rWriting ansi player list to file bull.ans",
      "\n\r\n\rWriting txt player list to file bull.txt",
      "\n\rdata_list",
      "\n\rwrite_game_stats",
      "\n\r\n\r\n\r\n\r\n\r\n\r                       Returning to Test Board",
      "\n\r\n\rThis game has been running for 3 days",
  };
  size_t at = 0;
  for (const char* step : steps) {
    const size_t found = out.find(step, at);
    ASSERT_NE(found, std::string::npos) << step;
    at = found + 1;
  }
  // With ANSI the screen is cleared after the last menu, before the first line of these.
  const size_t writing = out.find("Writing ansi");
  EXPECT_LT(out.rfind("selection ? >", writing), out.rfind("\x1b[2J", writing));
}

// The monsters come last in the start-up: without them the visit ends with everything
// of the day already done, and the handler writes it all.
TEST_P(DailyCycle, AMissingMonsterFileEndsAfterTheDaysWork) {
  caller_last_seen(6);
  write_stats(stats_of(6, 9, 3));
  ::unlink((dir_ + "level_01.dat").c_str());
  keys(" ");
  EXPECT_EQ(play(), 0);
  EXPECT_NE(sent().find("cannot open " + dir_ + "level_01.dat\n"), std::string::npos);
  EXPECT_EQ(sent().find("Enter \x1b"), std::string::npos);  // never reached the opening menu
  const date_stats ds = stats();
  EXPECT_EQ(ds.days_played, 4);
  EXPECT_EQ(ds.users_on_today, 2);
  EXPECT_EQ(row(ds, 0).substr(0, 6), "~!Bob ");
  EXPECT_TRUE(file_exists("bull.txt"));
}

// The statistics cannot be created at start-up: the handler is installed by then and
// saves the player, but leaves the statistics alone.
TEST_P(DailyCycle, StatisticsThatCannotBeWrittenAreReported) {
  // A directory in the file's place: the rewrite cannot rename over it.
  ::mkdir((dir_ + "dstats.dat").c_str(), 0755);
  g.conf = conf;
  td.TDBaudRate = 2400;
  keys(" ");
  testing::internal::CaptureStderr();
  int code = -1;
  try {
    write_game_stats();
  } catch (const ProgramEnded& end) {
    code = end.code;
  }
  const std::string why = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  EXPECT_NE(sent().find("\n\rCan't open " + dir_ + "dstats.dat"), std::string::npos);
  EXPECT_NE(why.find("dstats.dat"), std::string::npos);
}

ZORV_BOTH_STORES(DailyCycle);

}  // namespace
