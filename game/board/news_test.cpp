/*
 * Checks the daily news with one caller at a time: the day line decides whether a roll-over is
 * due, the roll-over moves the entries to yesterday's file, and the reader and the menu show what
 * the files hold. Files are compared through read_file as raw bytes, so those expected strings
 * carry DOS line ends. The game's day is 7 unless a test sets g.now_date.
 */
#include "game/board/news.h"

#include "game/board/news_menu.h"
#include "game/testing/comms_call.h"

namespace {

using News = Comms;

TEST_F(News, NoFileIsCreatedForTodayWithoutARollOver) {
  EXPECT_EQ(open_news(), 0);
  EXPECT_EQ(read_file(kNewsFile), "7\r\n");
  EXPECT_FALSE(file_exists(kOldNewsFile));
}

// Only equality counts, not which number is larger: 31 against 1 rolls over, and 07 is read as the
// number 7.
TEST_F(News, TheDayOfTheFileDecides) {
  struct {
    const char* first_line;
    int today;
    int rolls;
  } cases[] = {
      {"7", 7, 0},   // today
      {"6", 7, 1},   // yesterday
      {"7", 8, 1},   // the next day
      {"31", 1, 1},  // the first of the next month
      {"07", 7, 0},  // the same number written otherwise
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.first_line);
    write_text(kNewsFile, std::string(c.first_line) + "\nan entry\n");
    g.now_date = c.today;
    EXPECT_EQ(open_news(), c.rolls);
  }
}

TEST_F(News, TheNextDayCopiesTheNewsToYesterdaysAndStartsAnew) {
  write_text(kNewsFile, "6\n~!Bob ~&was killed by a rat\n50% of %s\n");
  g.now_date = 7;
  ASSERT_EQ(open_news(), 1);
  reset_news();
  EXPECT_EQ(read_file(kOldNewsFile), "6\r\n~!Bob ~&was killed by a rat\r\n50% of %s\r\n");
  EXPECT_EQ(read_file(kNewsFile), "7\r\n");
}

TEST_F(News, AnEntryIsWrittenAsItIs) {
  open_news();
  // Only the line end changes, from \n to \r\n. The %s%n would not survive if the entry were ever
  // used as a format.
  write_news("~!Ann ~&drank 100% of the ale %s%n\n");
  EXPECT_EQ(read_file(kNewsFile), "7\r\n~!Ann ~&drank 100% of the ale %s%n\r\n");
}

TEST_F(News, TheReaderSkipsTheDayAndPausesEveryNineteenEntries) {
  std::string news = "7\n";
  // Twenty entries are one more than a page, so there is a single pause, after the nineteenth.
  // Each entry ends in 5%s so that a 7 followed by a line end can only come from the day line.
  for (int i = 1; i <= 20; ++i) news += "entry " + std::to_string(i) + " 5%s\n";
  write_text(kNewsFile, news);
  keys(" ");
  read_news(kNewsFile);
  EXPECT_EQ(seen().find("7\n"), std::string::npos);
  EXPECT_NE(seen().find("entry 1 5%s\n"), std::string::npos);
  EXPECT_NE(seen().find("entry 19 5%s\n\n<More>\rentry 20 5%s\n"), std::string::npos) << seen();
  EXPECT_EQ(seen().find("Sorry"), std::string::npos);
}

TEST_F(News, AFileWithoutEntriesSaysSo) {
  write_text(kNewsFile, "7\n");
  read_news(kNewsFile);
  EXPECT_EQ(seen(), "\nSorry no News yet today");
}

TEST_F(News, NoYesterdaysNewsYetIsNoEntries) {
  EXPECT_FALSE(run([] { read_news(kOldNewsFile); }).has_value());
  EXPECT_EQ(seen(), "\nSorry no News yet today");
}

TEST_F(News, TheMenuShowsTodaysOrYesterdaysNews) {
  write_text(kNewsFile, "7\ntoday's entry\n");
  write_text(kOldNewsFile, "6\nyesterday's entry\n");
  struct {
    const char* keys;
    const char* shown;
    const char* not_shown;
  } cases[] = {{"t ", "today's entry", "yesterday's entry"},
               {"xY ", "yesterday's entry", "today's entry"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.keys);
    // Without this the second case would still find the first case's entry in what was sent.
    forget_sent();
    keys(c.keys);
    d_news();
    EXPECT_NE(seen().find(c.shown), std::string::npos);
    EXPECT_EQ(seen().find(c.not_shown), std::string::npos);
    EXPECT_NE(seen().find("\n\nPress any key to continue"), std::string::npos);
  }
  // The x of the second case printed the menu again below the old one.
  const std::string menu = "\n\n\n\n\n\n(T)oday's News\n(Y)esterday's News";
  const size_t first = seen().find(menu);
  ASSERT_NE(first, std::string::npos) << seen();
  EXPECT_NE(seen().find(menu, first + 1), std::string::npos);
}

}  // namespace
