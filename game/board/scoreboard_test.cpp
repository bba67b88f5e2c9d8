// The web scoreboard written at exit: the bulletins' ranking and columns as HTML, with
// every text escaped and the colour codes as spans of the PC colours.
#include "game/board/scoreboard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>

#include "game/testing/session.h"
#include "records/field.h"

namespace {

class Scoreboard : public Session {
 public:
  void SetUp() override {
    Session::SetUp();
    auto bob = make_player("Ann Smith", "~!Bob", 0);
    bob.experience = 150;
    auto evil = make_player("Carl", "<script>x</script>", 1);
    evil.experience = 1200;
    auto tom = make_player("Eve", "~^Tom & \"Jerry's\"", 2);
    tom.experience = 90;
    tom.status = 1;
    write_players({bob, evil, tom});
  }
};

TEST_F(Scoreboard, RanksEscapesAndColoursEveryPlayer) {
  keys(" q");
  ASSERT_EQ(play(), 0);
  const std::string html = read_file("bull.html");
  EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(html.find("Zorv at Test Board"), std::string::npos);
  EXPECT_NE(html.find("03/07/2026"), std::string::npos);
  EXPECT_EQ(html.find("<script"), std::string::npos) << "no script, and no alias as markup";
  EXPECT_NE(html.find("&lt;script&gt;x&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(html.find("<span class=\"c12\">Tom &amp; &quot;Jerry&#39;s&quot;</span>"),
            std::string::npos);
  EXPECT_NE(html.find("<span class=\"c14\">Bob</span>"), std::string::npos);
  EXPECT_NE(html.find("<span class=\"c4\">Dead</span>"), std::string::npos);
  // The bulletins' ranking: 1200, 150, 90.
  size_t evil = html.find("&lt;script"), bob = html.find(">Bob<"), tom = html.find(">Tom");
  EXPECT_LT(evil, bob);
  EXPECT_LT(bob, tom);
  EXPECT_EQ(html.find("http"), std::string::npos) << "no outside resource";
}

TEST_F(Scoreboard, TheDoorConfigurationMovesItOrTurnsItOff) {
  write_door_cfg("SCOREBOARD=" + dir_ + "scores/top.html\n");
  ASSERT_EQ(::mkdir((dir_ + "scores").c_str(), 0755), 0);
  keys(" q");
  ASSERT_EQ(play(), 0);
  EXPECT_TRUE(file_exists("scores/top.html"));
  EXPECT_FALSE(file_exists("bull.html"));

  start_new_visit();
  write_door_cfg("scoreboard=none\n");
  keys(" q");
  ASSERT_EQ(play(), 0);
  EXPECT_FALSE(file_exists("bull.html"));
}

// The page is an extra: when it cannot be written the sysop is told and the exit still
// writes the statistics and ends with code 0.
TEST_F(Scoreboard, APageThatCannotBeWrittenIsReportedAndTheExitGoesOn) {
  write_door_cfg("SCOREBOARD=" + dir_ + "no such directory/top.html\n");
  keys(" q");
  testing::internal::CaptureStderr();
  EXPECT_EQ(play(), 0);
  std::string notes = testing::internal::GetCapturedStderr();
  EXPECT_NE(notes.find("cannot write the scoreboard"), std::string::npos);
  EXPECT_EQ(stats().users_on_today, 1);
  EXPECT_EQ(sent().find("cannot write the scoreboard"), std::string::npos)
      << "never on the caller's line";
}

// A phone-sized headless Chromium loads the page: the screenshot is not blank and the
// page's text holds every alias as typed (colour codes aside).
TEST_F(Scoreboard, ABrowserShowsEveryPlayer) {
  keys(" q");
  ASSERT_EQ(play(), 0);
  const std::string command = std::string("python3 ") + ZORV_SOURCE_DIR +
                              "/game/board/page_in_browser.py " + dir_ + "bull.html " + dir_ +
                              "shot.png Bob '<script>x</script>' '" + "Tom & \"Jerry'\\''s\"'";
  int status = std::system(command.c_str());
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "no chromium on this machine";
  EXPECT_EQ(status, 0) << command;
  EXPECT_TRUE(file_exists("shot.png"));
  if (const char* keep = std::getenv("ZORV_KEEP_SCOREBOARD"))
    std::system(("cp " + dir_ + "bull.html " + dir_ + "shot.png " + keep).c_str());
}

TEST(ColourTextHtml, CodesBecomeSpansAndGlyphsUtf8) {
  EXPECT_EQ(colour_text_html("~7grey~=white~Xgone"),
            "<span class=\"c7\">grey</span><span class=\"c15\">whitegone</span>");
  EXPECT_EQ(colour_text_html("\xC9\xCD\xBB"), "\u2554\u2550\u2557");
  EXPECT_EQ(colour_text_html("a~"), "a");
}

}  // namespace
