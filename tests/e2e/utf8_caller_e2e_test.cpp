// End to end: a UTF-8 caller's terminal shows what the sysop's local screen shows. The
// caller's terminal is a tmux pane whose pty is zorv's standard input, output and
// controlling terminal (as a pty-forking board runs it); the sysop's screen is a second
// pane, 80 x 25, named by LOCAL_CONSOLE. The installed screens, as data/ builds them, are
// the ones shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/zorv_run.h"
#include "testsupport/tmux.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWindowRows = 23;  // the door's window; the status line is below it

class Utf8CallerTest : public testing::Test {
 protected:
  void SetUp() override {
    if (system("command -v tmux >/dev/null") != 0) GTEST_SKIP() << "tmux is not installed";
    panes.run("-f /dev/null new-session -d -x 80 -y 25 -s sysop 'sleep 100000'");
    panes.run("set -g status off");
    std::string tty = panes.format("sysop", "#{pane_tty}");
    ASSERT_EQ(tty.rfind("/dev/", 0), 0u) << tty;
    game.door_cfg("GAP", {"LOCAL_CONSOLE=" + tty, "CHARSET=UTF8"});
    game.door_sys("Ann Teller");
  }

  // Every opening screen is the installed `screen`, so the door shows that one whichever
  // it picks.
  void open_with(const std::string& screen) {
    for (const char* name : {"ZORVOPEN.ANS", "zorv1.ans", "zorv2.ans", "zorv3.ans"}) {
      fs::remove(game.path() + name);
      fs::copy_file(std::string(ZORV_INSTALLED_DIR) + "/" + screen + ".ans", game.path() + name);
    }
  }

  // The caller's terminal, `columns` wide, with zorv running in it.
  void call(int columns) {
    const std::string zorv = std::string("cd ") + game.path() +
                             " && env LANG=C.UTF-8 TERM=screen ASAN_OPTIONS=detect_leaks=0 " +
                             zorv_binary() + " door.cfg";
    panes.run("new-session -d -x " + std::to_string(columns) + " -y 25 -s caller '" + zorv + "'");
  }

  // Rows 1-23 of a pane, trailing blanks dropped.
  std::vector<std::string> window(const std::string& pane) const {
    std::vector<std::string> rows = panes.capture(pane);
    rows.resize(kWindowRows);
    for (std::string& row : rows) row.erase(row.find_last_not_of(' ') + 1);
    return rows;
  }

  // The rows where the caller's terminal and the sysop's screen differ, each twice.
  std::string differences() const {
    const std::vector<std::string> caller = window("caller"), sysop = window("sysop");
    std::string out;
    for (int r = 0; r < kWindowRows; ++r)
      if (caller[r] != sysop[r])
        out += "row " + std::to_string(r + 1) + "\n caller: " + caller[r] +
               "\n  sysop: " + sysop[r] + "\n";
    return out;
  }

  // The number of the last row of the window with something on it.
  int rows_drawn(const std::string& pane) const {
    const std::vector<std::string> rows = window(pane);
    int last = 0;
    for (int r = 0; r < kWindowRows; ++r)
      if (!rows[r].empty()) last = r + 1;
    return last;
  }

  bool same_screens() const {
    return eventually([&] { return differences().empty(); }, 5);
  }

  GameDir game;
  Tmux panes{game.path() + "panes.sock"};
};

constexpr const char* kWaiting = "Press any key to enter the realm of King Osric";

// The installed screens that draw the sun, byte 0x0F, among their art.
class SunScreens : public Utf8CallerTest, public testing::WithParamInterface<const char*> {};

TEST_P(SunScreens, EveryRowOfTheScreenStandsWhereTheSysopSeesIt) {
  open_with(GetParam());
  call(80);
  ASSERT_TRUE(panes.shows("sysop", "\u263C")) << panes.screen("sysop");
  ASSERT_TRUE(eventually([&] { return rows_drawn("caller") == rows_drawn("sysop"); }, 5))
      << panes.screen("caller");
  EXPECT_TRUE(same_screens()) << differences();
}

INSTANTIATE_TEST_SUITE_P(Installed, SunScreens,
                         testing::Values("ZORVOPEN", "zorv2", "skyline", "zorvmen2", "zorvmenc"));

// After split-screen chat the door gives the caller back the screen chat found, on a
// terminal wider than 80 columns, which does not wrap a full row onto the next. (The
// opening screen itself has rows of 80 cells without a line end, so the caller's window
// is widened once it shows.)
TEST_F(Utf8CallerTest, TheScreenAfterChatIsTheSysopsOnATerminalThatDoesNotWrapAt80) {
  open_with("ZORVOPEN");
  call(80);
  ASSERT_TRUE(panes.shows("caller", kWaiting)) << panes.screen("caller");
  ASSERT_TRUE(same_screens()) << differences();
  panes.run("resize-window -t caller -x 100");
  ASSERT_EQ(panes.format("caller", "#{pane_width}"), "100");
  panes.run("send-keys -t sysop F10");
  ASSERT_TRUE(panes.shows("caller", "[ Chat Mode ]")) << panes.screen("caller");
  panes.run("send-keys -t sysop Hello");
  ASSERT_TRUE(panes.shows("caller", "Hello")) << panes.screen("caller");
  panes.run("send-keys -t sysop Escape");
  ASSERT_TRUE(panes.shows("caller", kWaiting)) << panes.screen("caller");
  EXPECT_TRUE(same_screens()) << differences();
  EXPECT_EQ(panes.screen("caller").find("Chat Mode"), std::string::npos) << panes.screen("caller");
}

}  // namespace
