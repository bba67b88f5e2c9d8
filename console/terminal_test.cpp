// End to end: the terminal backend inside a real terminal emulator (tmux), driven by the
// console_terminal_demo helper. Skipped where tmux is not installed.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/screen.h"
#include "testsupport/temp_dir.h"
#include "testsupport/tmux.h"

namespace {

namespace fs = std::filesystem;

// A private tmux server with one 80 x 25 pane running the demo under terminal type `term`.
class TmuxPane {
 public:
  explicit TmuxPane(const std::string& term) {
    std::ofstream(dir_ / "tmux.conf") << "set -g status off\nset -g remain-on-exit on\n";
    tmux("-f " + (dir_ / "tmux.conf").string() + " new-session -d -x 80 -y 25 -s demo " +
         "'env LANG=C.UTF-8 TERM=" + term + " " + ZORV_TERMINAL_DEMO + " " + log_path() + "'");
  }

  std::string tmux(const std::string& args) const { return server_.run(args); }
  std::vector<std::string> capture(bool with_colours = false) const {
    return server_.capture("demo", with_colours);
  }
  // The demo's log: "ready", then one key code a line.
  std::vector<std::string> log() const {
    std::ifstream in(log_path());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Waits until the log has `count` lines.
  bool wait_for_log(size_t count) const {
    return eventually([&] { return log().size() >= count; });
  }
  // Waits until tmux has taken in the whole first drawing: the demo draws the status line
  // and then places the cursor last.
  bool wait_for_screen() const {
    return eventually([&] {
      const std::vector<std::string> rows = capture();
      return rows.size() >= 24 && rows[23] == " [F6] Take 5 Minutes" && cursor() == "4 9 1";
    });
  }
  // Column and row (0-based) of the cursor, and 1 when it is shown.
  std::string cursor() const {
    return server_.format("demo", "#{cursor_x} #{cursor_y} #{cursor_flag}");
  }

 private:
  std::string log_path() const { return (dir_ / "keys.log").string(); }
  TempDir temp_{"terminal"};
  fs::path dir_ = temp_.path();
  Tmux server_{(dir_ / "tmux.sock").string()};
};

// The Unicode text of code page 437 bytes, as a UTF-8 string.
std::string glyphs(const std::string& cp437) {
  std::string out;
  for (unsigned char c : cp437) console::append_utf8(out, console::cp437_to_unicode(c));
  return out;
}

struct TermCase {
  const char* name;
  const char* term;
  const char* yellow_on_blue;  // how tmux reports attribute 1Eh in that terminal type
};

class TerminalTest : public testing::TestWithParam<TermCase> {
 protected:
  void SetUp() override {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    pane_ = std::make_unique<TmuxPane>(GetParam().term);
    ASSERT_TRUE(pane_->wait_for_log(1) && pane_->wait_for_screen())
        << "the demo did not start:\n"
        << pane_->tmux("capture-pane -p -t demo");
  }
  std::unique_ptr<TmuxPane> pane_;
};

TEST_P(TerminalTest, DrawsTheCellsAsUnicodeGlyphs) {
  const std::vector<std::string> rows = pane_->capture();
  ASSERT_GE(rows.size(), 24u);
  EXPECT_EQ(rows[1], " " + glyphs("\xC9" + std::string(27, '\xCD') + "\xBB"));
  EXPECT_EQ(rows[2],
            " " + glyphs("\xBA Zorv \x01 \xB0\xB1\xB2\xDB \x8E" + std::string(13, ' ') + "\xBA"));
  EXPECT_EQ(rows[5], " " + glyphs("\xC8" + std::string(27, '\xCD') + "\xBC"));
  EXPECT_EQ(rows[7], std::string(16, '#'));
  EXPECT_EQ(rows[23], " [F6] Take 5 Minutes");
}

TEST_P(TerminalTest, DrawsThePcColoursAndBlink) {
  const std::vector<std::string> rows = pane_->capture(true);
  ASSERT_GE(rows.size(), 24u);
  EXPECT_NE(rows[2].find(GetParam().yellow_on_blue), std::string::npos) << rows[2];
  EXPECT_NE(rows[3].find("\x1b[5mblink"), std::string::npos) << rows[3];
  EXPECT_NE(rows[23].find("\x1b[30m\x1b[47m [F6]"), std::string::npos) << rows[23];
}

TEST_P(TerminalTest, PlacesAndShowsTheCursor) { EXPECT_EQ(pane_->cursor(), "4 9 1"); }

TEST_P(TerminalTest, DecodesTheKeysTheSysopPresses) {
  pane_->tmux(
      "send-keys -t demo F6 Up Enter M-d BSpace Home PPage NPage End Left Right Down "
      "IC DC F1 F7 F9 F10 M-q M-Z");
  pane_->tmux("send-keys -t demo -l 'aé'");
  const std::vector<std::string> want = {"ready", "320", "328", "13",  "288", "8",   "327", "329",
                                         "337",   "335", "331", "333", "336", "338", "339", "315",
                                         "321",   "323", "324", "272", "300", "97",  "130"};
  ASSERT_TRUE(pane_->wait_for_log(want.size())) << testing::PrintToString(pane_->log());
  EXPECT_EQ(pane_->log(), want);
}

TEST_P(TerminalTest, GivesTheTerminalBackAndTakesItAgain) {
  pane_->tmux("send-keys -t demo r");
  ASSERT_TRUE(eventually([&] {
    const std::vector<std::string> rows = pane_->capture();
    return rows.size() >= 12 && rows[11] == "last key 114";
  })) << pane_->tmux("capture-pane -p -t demo");
  const std::vector<std::string> rows = pane_->capture();
  EXPECT_EQ(rows[1], " " + glyphs("\xC9" + std::string(27, '\xCD') + "\xBB"));
  EXPECT_EQ(rows[23], " [F6] Take 5 Minutes");
  for (const std::string& row : rows) EXPECT_EQ(row.find("shell"), std::string::npos) << row;
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, TerminalTest,
    testing::Values(TermCase{"SixteenColours", "tmux-256color", "\x1b[93m\x1b[44m"},
                    TermCase{"EightColoursAndBold", "screen", "\x1b[1m\x1b[33m\x1b[44m"}),
    [](const testing::TestParamInfo<TermCase>& info) { return std::string(info.param.name); });

TEST(TerminalBackendTest, RefusesWhatIsNotATerminal) {
  std::string err;
  EXPECT_EQ(console::make_terminal_backend("/dev/null", err), nullptr);
  EXPECT_EQ(err, "/dev/null is not a terminal");
  EXPECT_EQ(console::make_terminal_backend("/nonexistent/tty", err), nullptr);
  EXPECT_EQ(err, "cannot open /nonexistent/tty: No such file or directory");
}

}  // namespace
