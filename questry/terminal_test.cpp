// End to end: the real questry program, on the game's shipped story set, in a real
// terminal emulator (tmux, skipped where it is not installed), and without a terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "records/field.h"
#include "records/record_file.h"
#include "testsupport/temp_dir.h"
#include "testsupport/tmux.h"

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::string bytes;
  read_whole_file(path.string(), bytes);
  return bytes;
}

// A directory holding questry.dat: a copy of the game's first shipped story set.
class StorySetCopy {
 public:
  StorySetCopy() {
    fs::copy_file(fs::path(ZORV_GAME_DIR) / "item_01.dat", dir_ / "questry.dat");
    shipped_ = temp_.read("questry.dat");
  }
  const fs::path& dir() const { return dir_; }
  const std::string& shipped() const { return shipped_; }
  std::string now() const { return temp_.read("questry.dat"); }

 private:
  TempDir temp_{"questry-e2e"};
  fs::path dir_{temp_.path()};
  std::string shipped_;
};

// A private tmux server (its own socket) with one pane, 80 x 25 and of terminal type
// tmux-256color unless a test says otherwise: a shell prints a line
// of the sysop's own, runs questry in the story set's directory, and writes questry's exit
// status (128 + the signal after one) to the file "rc".
class QuestryPane {
 public:
  explicit QuestryPane(const fs::path& dir, const std::string& term = "tmux-256color",
                       int cols = 80, int rows = 25)
      : dir_(dir) {
    std::ofstream(dir_ / "tmux.conf") << "set -g status off\n";
    std::ofstream(dir_ / "pane.sh") << "cd '" << dir_.string() << "'\n"
                                    << "printf 'sysop screen\\n'\n"
                                    << "sh -c 'echo $$ > pid; exec " << QUESTRY_BINARY << "'\n"
                                    << "echo $? > rc\n"
                                    << "exec sleep 600\n";
    tmux("-f '" + (dir_ / "tmux.conf").string() + "' new-session -d -x " + std::to_string(cols) +
         " -y " + std::to_string(rows) + " -s q " + "'env LANG=C.UTF-8 TERM=" + term + " sh " +
         (dir_ / "pane.sh").string() + "'");
  }
  void resize(int cols, int rows) const {
    tmux("resize-window -t q -x " + std::to_string(cols) + " -y " + std::to_string(rows));
  }

  std::string tmux(const std::string& args) const { return server_.run(args); }
  void keys(const std::string& keys) const { tmux("send-keys -t q " + keys); }
  void text(const std::string& text) const { tmux("send-keys -t q -l '" + text + "'"); }
  std::vector<std::string> rows() const {
    std::vector<std::string> rows = server_.capture("q");
    rows.resize(25);
    return rows;
  }
  // Waits until row `r` (0-based) reads `want`, trailing spaces aside.
  bool wait_row(int r, const std::string& want) const {
    return eventually([&] { return trimmed(rows()[static_cast<size_t>(r)]) == want; });
  }
  std::string screen() const { return server_.screen("q"); }
  std::string cursor_flag() const { return server_.format("q", "#{cursor_flag}"); }
  // questry's exit status, once the shell has written it.
  bool wait_rc(std::string& rc) const {
    return eventually([&] {
      rc = trimmed(read_file(dir_ / "rc"));
      return !rc.empty();
    });
  }
  pid_t pid() const { return static_cast<pid_t>(std::atoi(read_file(dir_ / "pid").c_str())); }
  // The sysop's terminal is given back: his line is there again, questry's screen is gone.
  void expect_screen_given_back() const {
    const std::vector<std::string> r = rows();
    EXPECT_EQ(trimmed(r[0]), "sysop screen") << screen();
    EXPECT_EQ(screen().find("Record"), std::string::npos) << screen();
    EXPECT_EQ(cursor_flag(), "1");
  }

 private:
  fs::path dir_;
  // The server's socket lives apart, so the story set's directory holds only what the
  // pane's shell and questry write there.
  TempDir socket_dir_{"questry-tmux"};
  Tmux server_{socket_dir_.path() + "/tmux.sock"};
};

std::string placename(const std::string& file, int k) {
  gameitem r;
  decode(reinterpret_cast<const uint8_t*>(file.data()) + k * gameitem::kSize, r);
  return std::string(field_text(r.placename));
}

// Below 80 x 25 the size needed is shown and keys are not taken; the screen comes at once
// when the terminal is resized. A terminal type without an alternate screen (the Linux
// console's) gets the shell's screen back all the same.
TEST(QuestryTerminal, WaitsForAWholeScreenAndGivesTheShellsScreenBack) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  StorySetCopy set;
  QuestryPane pane(set.dir(), "linux", 80, 24);
  ASSERT_TRUE(pane.wait_row(0, "The screen needs 80 x 25 characters; this one has 80 x 24."))
      << pane.screen();
  pane.keys("Down Down Enter");  // Quit and save, if they were taken: not taken
  usleep(300 * 1000);            // read (and dropped) before the resize
  pane.resize(80, 25);
  ASSERT_TRUE(pane.wait_row(1, std::string(35, ' ') + "Record 0")) << pane.screen();
  EXPECT_EQ(trimmed(pane.rows()[3]), " Read record");
  pane.keys("Up Enter");
  std::string rc;
  ASSERT_TRUE(pane.wait_rc(rc)) << pane.screen();
  EXPECT_EQ(rc, "0");
  pane.expect_screen_given_back();
  EXPECT_EQ(set.now(), set.shipped());
}

TEST(QuestryTerminal, ASysopPagesLooksEditsAndSaves) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  StorySetCopy set;
  ASSERT_EQ(set.shipped().size(), 49 * gameitem::kSize);
  QuestryPane pane(set.dir());
  ASSERT_TRUE(pane.wait_row(1, std::string(35, ' ') + "Record 0")) << pane.screen();
  EXPECT_EQ(trimmed(pane.rows()[3]), " Read record");
  EXPECT_EQ(trimmed(pane.rows()[22]), "Use left right arrows to change record");

  pane.keys("Right Right Right Left Right");
  ASSERT_TRUE(pane.wait_row(1, std::string(35, ' ') + "Record 3")) << pane.screen();
  pane.keys("Enter");
  ASSERT_TRUE(pane.wait_row(1, "record 3")) << pane.screen();
  EXPECT_EQ(trimmed(pane.rows()[3]), placename(set.shipped(), 3));

  pane.keys("Space Down Enter");
  ASSERT_TRUE(pane.wait_row(1, "Enter (P)lace name")) << pane.screen();
  pane.keys("p");
  ASSERT_TRUE(pane.wait_row(17, std::string(20, ' ') + "Is this what you want to edit Y/N"))
      << pane.screen();
  EXPECT_EQ(trimmed(pane.rows()[12]), placename(set.shipped(), 3));
  pane.keys("y");
  ASSERT_TRUE(pane.wait_row(17, std::string(32, ' ') + "Enter Place name")) << pane.screen();
  pane.text("The Brass Lanterx");
  pane.keys("BSpace");
  pane.text("n");
  pane.keys("Enter q Down Enter");

  std::string rc;
  ASSERT_TRUE(pane.wait_rc(rc)) << pane.screen();
  EXPECT_EQ(rc, "0");
  pane.expect_screen_given_back();
  const std::string now = set.now();
  ASSERT_EQ(now.size(), set.shipped().size());
  EXPECT_EQ(placename(now, 3), "The Brass Lantern");
  const size_t third = 3 * gameitem::kSize;
  EXPECT_EQ(now.substr(0, third), set.shipped().substr(0, third));
  EXPECT_EQ(now.substr(third + 81), set.shipped().substr(third + 81));
}

class QuestrySignal : public testing::TestWithParam<int> {};

// A signal ends questry without saving, even after edits, and gives the terminal back.
TEST_P(QuestrySignal, EndsWithoutSavingAndGivesTheTerminalBack) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  StorySetCopy set;
  QuestryPane pane(set.dir());
  ASSERT_TRUE(pane.wait_row(1, std::string(35, ' ') + "Record 0")) << pane.screen();
  pane.keys("Down Enter p y");
  ASSERT_TRUE(pane.wait_row(17, std::string(32, ' ') + "Enter Place name")) << pane.screen();
  pane.text("Changed");
  pane.keys("Enter q");
  ASSERT_TRUE(pane.wait_row(1, std::string(35, ' ') + "Record 0")) << pane.screen();
  ASSERT_GT(pane.pid(), 0);
  ASSERT_EQ(kill(pane.pid(), GetParam()), 0);
  std::string rc;
  ASSERT_TRUE(pane.wait_rc(rc)) << pane.screen();
  EXPECT_EQ(rc, std::to_string(128 + GetParam()));
  pane.expect_screen_given_back();
  EXPECT_EQ(set.now(), set.shipped());
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(set.dir())) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"pane.sh", "pid", "questry.dat", "rc", "tmux.conf"}));
}

INSTANTIATE_TEST_SUITE_P(Signals, QuestrySignal, testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGTERM  ? "TERM"
                                              : info.param == SIGHUP ? "HUP"
                                                                     : "INT");
                         });

// On the real terminal Ctrl-C and Ctrl-\\ come as keys: after an edit they ask, and Y
// leaves with the file as it was and the terminal given back.
TEST(QuestryTerminal, CtrlCAndCtrlBackslashAskAndLeaveWithoutSaving) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  for (const char* key : {"C-c", "'C-\\'"}) {
    SCOPED_TRACE(key);
    StorySetCopy set;
    QuestryPane pane(set.dir());
    ASSERT_TRUE(pane.wait_row(1, std::string(35, ' ') + "Record 0")) << pane.screen();
    pane.keys("Down Enter p y");
    ASSERT_TRUE(pane.wait_row(17, std::string(32, ' ') + "Enter Place name")) << pane.screen();
    pane.text("Changed");
    pane.keys("Enter q");
    ASSERT_TRUE(pane.wait_row(1, std::string(35, ' ') + "Record 0")) << pane.screen();
    pane.keys(key);
    ASSERT_TRUE(
        pane.wait_row(24, "There are changes that are not saved. Leave without saving? (Y/N)"))
        << pane.screen();
    pane.keys("y");
    std::string rc;
    ASSERT_TRUE(pane.wait_rc(rc)) << pane.screen();
    EXPECT_EQ(rc, "1");
    pane.expect_screen_given_back();
    EXPECT_EQ(set.now(), set.shipped());
  }
}

// Without a terminal: the file is checked first, then the terminal; neither end changes it.
TEST(QuestryProgram, ReportsAMissingFileOrTerminalAndChangesNothing) {
  StorySetCopy set;
  const std::string in_dir = "cd '" + set.dir().string() + "' && ";
  EXPECT_EQ(shell_output(in_dir + QUESTRY_BINARY + " </dev/null 2>&1; echo rc=$?"),
            "questry: standard input/output is not a terminal\nrc=1\n");
  EXPECT_EQ(set.now(), set.shipped());
  fs::remove(set.dir() / "questry.dat");
  EXPECT_EQ(shell_output(in_dir + QUESTRY_BINARY + " </dev/null 2>&1; echo rc=$?"),
            "cant find questry.dat make sure you copied your questry.dat to this dir\nrc=1\n");
  EXPECT_FALSE(fs::exists(set.dir() / "questry.dat"));
}

}  // namespace
