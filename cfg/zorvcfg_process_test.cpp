// End to end: the real zorvcfg in a real terminal emulator (tmux), as the sysop runs it
// in his game directory. Skipped where tmux is not installed.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "records/field.h"
#include "records/record_file.h"
#include "records/record_samples.h"
#include "testsupport/temp_dir.h"
#include "testsupport/tmux.h"

namespace {

namespace fs = std::filesystem;

// A private tmux server (its own socket in a temporary directory) with one pane (80 x 25
// unless a test says otherwise) whose shell prints a line, runs zorvcfg in the temporary
// directory as the game directory, then prints its exit code and stays, so the screen it
// left can be seen.
class ZorvcfgPane {
  // The first member, so the last to go: the tmux server (killed as server_ goes) has its
  // socket in it.
  TempDir temp_{"zorvcfg-e2e"};

 public:
  void start(const std::string& term = "tmux-256color", int cols = 80, int rows = 25) {
    std::ofstream(dir_ + "tmux.conf") << "set -g status off\n";
    std::ofstream(dir_ + "run.sh")
        << "printf 'sysop prompt\\n'\n"
        << "sh -c 'echo $$ > zorvcfg.pid; exec env LANG=C.UTF-8 TERM=" << term << " "
        << ZORVCFG_BINARY << "'\n"
        << "echo \"rc=$?\"\n"
        << "exec sleep 600\n";
    tmux("-f " + dir_ + "tmux.conf new-session -d -x " + std::to_string(cols) + " -y " +
         std::to_string(rows) + " -s cfg -c " + dir_ + " 'sh run.sh'");
  }
  void resize(int cols, int rows) const {
    tmux("resize-window -t cfg -x " + std::to_string(cols) + " -y " + std::to_string(rows));
  }
  std::string tmux(const std::string& args) const { return server_.run(args); }
  void keys(const std::string& keys) const { tmux("send-keys -t cfg " + keys); }
  std::vector<std::string> capture(bool with_colours = false) const {
    return server_.capture("cfg", with_colours);
  }
  std::string format(const std::string& f) const { return server_.format("cfg", f); }
  bool shows(int row, const std::string& text) const {
    return eventually([&] {
      const std::vector<std::string> rows = capture();
      return static_cast<int>(rows.size()) > row && rows[row].find(text) != std::string::npos;
    });
  }
  // Waits until zorvcfg has ended; its exit code, or -1 when it has not.
  int exit_code() const {
    int code = -1;
    eventually([&] {
      for (const std::string& row : capture())
        if (row.rfind("rc=", 0) == 0) code = std::stoi(row.substr(3));
      return code >= 0;
    });
    return code;
  }
  pid_t pid() const {
    pid_t pid = 0;
    eventually([&] {
      std::ifstream in(dir_ + "zorvcfg.pid");
      return static_cast<bool>(in >> pid);
    });
    return pid;
  }
  std::string screen() const { return server_.screen("cfg"); }
  // A second zorvcfg in the same game directory, in a session of its own named `name`.
  void start_another(const std::string& name) const {
    std::ofstream(dir_ + name + ".sh")
        << "exec env LANG=C.UTF-8 TERM=tmux-256color " << ZORVCFG_BINARY << "\n";
    tmux("new-session -d -x 80 -y 25 -s " + name + " -c " + dir_ + " 'sh " + name + ".sh'");
  }
  // Waits until session `name` shows `text` anywhere.
  bool shows_in(const std::string& name, const std::string& text) const {
    return eventually([&] { return server_.screen(name).find(text) != std::string::npos; });
  }

  const std::string dir_ = temp_.prefix();

 private:
  Tmux server_{dir_ + "tmux.sock"};
};

class Zorvcfg : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  }
  ZorvcfgPane pane;
};

TEST_F(Zorvcfg, ASysopSetsUpANewGameDirectory) {
  pane.start();
  ASSERT_TRUE(pane.shows(1, "ZORV Configuration")) << pane.screen();
  // Colours: the first row selected (yellow on light grey), the others yellow on blue.
  const std::vector<std::string> coloured = pane.capture(true);
  EXPECT_EQ(coloured.at(0), "\x1b[93m\x1b[44m");
  EXPECT_NE(coloured.at(1).find("\x1b[40mZORV Configuration\x1b[44m"), std::string::npos)
      << coloured[1];
  EXPECT_NE(coloured.at(3).find(" \x1b[47mAnsi filename" + std::string(20, ' ') + "\x1b[44m    :"),
            std::string::npos)
      << coloured[3];
  EXPECT_EQ(pane.format("#{alternate_on} #{cursor_flag}"), "1 0");
  // Max users: 4, a typo taken back with Backspace, 2.
  pane.keys("Down Down Enter");
  ASSERT_TRUE(pane.shows(21, "Enter the maximum user")) << pane.screen();
  pane.keys("4 3 BSpace 2 Enter");
  ASSERT_TRUE(pane.shows(5, ": 42")) << pane.screen();
  // Max fights: Page Up twice from the installation's 15, then any other key.
  pane.keys("Down Enter PPage PPage Space");
  ASSERT_TRUE(pane.shows(6, ": 25")) << pane.screen();
  // The game directory, typed without its final /.
  const std::string dir = pane.dir_.substr(0, pane.dir_.size() - 1);
  pane.keys("Down Down Enter");
  ASSERT_TRUE(pane.shows(21, "Enter the full path")) << pane.screen();
  pane.keys("-l '" + dir + "'");
  pane.keys("Enter");
  ASSERT_TRUE(pane.shows(8, ": " + pane.dir_)) << pane.screen();
  // The monsters of level 3: the first Enter on the hit points gives 30.
  pane.keys("Down Down Down Down Down Right Right");
  ASSERT_TRUE(pane.shows(13, ": Level 3")) << pane.screen();
  pane.keys("Enter");
  ASSERT_TRUE(pane.shows(0, "level_03.dat")) << pane.screen();
  pane.keys("Down Down Down Enter");
  ASSERT_TRUE(pane.shows(6, ": 30")) << pane.screen();
  pane.keys("Down Down Down Enter");
  ASSERT_TRUE(pane.shows(1, "ZORV Configuration")) << pane.screen();
  pane.keys("Down Enter");
  ASSERT_EQ(pane.exit_code(), 0) << pane.screen();
  // The sysop's screen is back as it was, the cursor shown.
  EXPECT_EQ(pane.format("#{alternate_on} #{cursor_flag}"), "0 1");
  const std::vector<std::string> rows = pane.capture();
  EXPECT_EQ(rows.at(0), "sysop prompt");
  EXPECT_EQ(rows.at(1), "rc=0");
  std::string bytes;
  ASSERT_TRUE(read_whole_file(pane.dir_ + "zorv.cfg", bytes));
  ASSERT_EQ(bytes.size(), 1655u);
  std::vector<config> c = decode_records<config>(bytes);
  EXPECT_EQ(c.at(0).max_users, 42);
  EXPECT_EQ(c[0].fights_max, 25);
  EXPECT_EQ(field_text(c[0].zorv_path), pane.dir_);
  std::vector<monster> ms;
  ASSERT_TRUE(read_records(pane.dir_ + "level_03.dat", ms));
  ASSERT_EQ(ms.size(), 12u);
  EXPECT_EQ(ms[0].mhitpt, 30);
}

// The Linux console's terminal type names no alternate screen: the shell's screen comes
// back all the same.
TEST_F(Zorvcfg, TheShellsScreenComesBackWhereTheTerminalTypeNamesNoAlternateScreen) {
  pane.start("linux");
  ASSERT_TRUE(pane.shows(1, "ZORV Configuration")) << pane.screen();
  pane.keys("Up Enter");
  ASSERT_EQ(pane.exit_code(), 0) << pane.screen();
  const std::vector<std::string> rows = pane.capture();
  EXPECT_EQ(rows.at(0), "sysop prompt");
  EXPECT_EQ(rows.at(1), "rc=0");
  EXPECT_EQ(pane.format("#{alternate_on} #{cursor_flag}"), "0 1");
}

// Below 80 x 25 the prompt rows would be off the screen: the size needed is shown and
// keys wait for a larger terminal; each resize is drawn at once, without a key.
TEST_F(Zorvcfg, BelowEightyByTwentyFiveItWaitsForALargerTerminal) {
  const std::string needed = "The screen needs 80 x 25 characters; this one has 80 x 24.";
  pane.start("tmux-256color", 80, 24);
  ASSERT_TRUE(pane.shows(0, needed)) << pane.screen();
  pane.keys("Up Enter");  // the last row and Enter, if they were taken: not taken
  usleep(300 * 1000);     // read (and dropped) before the resize
  pane.resize(100, 40);
  ASSERT_TRUE(pane.shows(1, "ZORV Configuration")) << pane.screen();
  std::vector<std::string> coloured = pane.capture(true);
  EXPECT_NE(coloured.at(3).find(" \x1b[47mAnsi filename"), std::string::npos) << coloured[3];
  pane.resize(79, 30);
  ASSERT_TRUE(pane.shows(0, "The screen needs 80 x 25 characters; this one has 79 x 30."))
      << pane.screen();
  pane.resize(80, 25);
  ASSERT_TRUE(pane.shows(1, "ZORV Configuration")) << pane.screen();
  EXPECT_TRUE(pane.shows(14, "Ouit and save")) << pane.screen();
  pane.keys("Up Enter");
  ASSERT_EQ(pane.exit_code(), 0) << pane.screen();
  EXPECT_EQ(pane.capture().at(0), "sysop prompt");
}

class ZorvcfgSignal : public Zorvcfg, public ::testing::WithParamInterface<int> {};

TEST_P(ZorvcfgSignal, EndsWithTheTerminalGivenBackAndNothingWritten) {
  const config c = sample_config(pane.dir_);
  ASSERT_TRUE(write_records(pane.dir_ + "zorv.cfg", &c, 1));
  pane.start();
  ASSERT_TRUE(pane.shows(1, "ZORV Configuration")) << pane.screen();
  pane.keys("Down Down Enter 4 2 Enter");  // changed on the screen, not yet saved
  ASSERT_TRUE(pane.shows(5, ": 42")) << pane.screen();
  ASSERT_EQ(kill(pane.pid(), GetParam()), 0);
  ASSERT_EQ(pane.exit_code(), 1) << pane.screen();
  EXPECT_EQ(pane.format("#{alternate_on} #{cursor_flag}"), "0 1");
  const std::vector<std::string> rows = pane.capture();
  EXPECT_EQ(rows.at(0), "sysop prompt");
  EXPECT_EQ(rows.at(1).rfind("zorvcfg: ended by signal " + std::to_string(GetParam()), 0), 0u)
      << rows[1];
  std::string bytes;
  ASSERT_TRUE(read_whole_file(pane.dir_ + "zorv.cfg", bytes));
  EXPECT_EQ(bytes, encode_records(&c, 1));
}

INSTANTIATE_TEST_SUITE_P(Signals, ZorvcfgSignal, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

// Two sysops at once: while one zorvcfg has the player editor open, the other is told that
// it is another zorvcfg that holds the game directory, with its process id.
TEST_F(Zorvcfg, ASecondZorvcfgIsToldWhichHoldsTheLock) {
  const config c = sample_config(pane.dir_);
  ASSERT_TRUE(write_records(pane.dir_ + "zorv.cfg", &c, 1));
  const user_base u = sample_player("Ann Smith", "~!Bob", 0);
  ASSERT_TRUE(write_records(pane.dir_ + "userbase.dat", &u, 1));
  pane.start();
  ASSERT_TRUE(pane.shows(1, "ZORV Configuration")) << pane.screen();
  pane.keys("Down Down Down Down Down Down Down Enter");
  ASSERT_TRUE(pane.shows(0, "User 0")) << pane.screen();
  pane.start_another("two");
  ASSERT_TRUE(pane.shows_in("two", "ZORV Configuration")) << pane.tmux("capture-pane -p -t two");
  pane.tmux("send-keys -t two Down Down Down Down Down Down Down Enter");
  const std::string told = "Another zorvcfg (process " + std::to_string(pane.pid()) +
                           ") is editing this game directory.";
  EXPECT_TRUE(pane.shows_in("two", told)) << pane.tmux("capture-pane -p -t two");
}

// On the real terminal Ctrl-C and Ctrl-\\ come as keys: after a change they ask on the
// bottom row, and Y leaves with zorv.cfg as it was and the terminal given back.
class ZorvcfgLeaveKey : public Zorvcfg, public ::testing::WithParamInterface<const char*> {};

TEST_P(ZorvcfgLeaveKey, AsksAndLeavesWithoutSaving) {
  const config c = sample_config(pane.dir_);
  ASSERT_TRUE(write_records(pane.dir_ + "zorv.cfg", &c, 1));
  pane.start();
  ASSERT_TRUE(pane.shows(1, "ZORV Configuration")) << pane.screen();
  pane.keys("Down Down Enter 4 2 Enter");
  ASSERT_TRUE(pane.shows(5, ": 42")) << pane.screen();
  pane.keys(GetParam());
  ASSERT_TRUE(pane.shows(24, "There are changes that are not saved. Leave without saving? (Y/N)"))
      << pane.screen();
  pane.keys("y");
  ASSERT_EQ(pane.exit_code(), 1) << pane.screen();
  EXPECT_EQ(pane.format("#{alternate_on} #{cursor_flag}"), "0 1");
  EXPECT_EQ(pane.capture().at(1),
            "zorvcfg: left without saving; what was not saved yet is not written");
  std::string bytes;
  ASSERT_TRUE(read_whole_file(pane.dir_ + "zorv.cfg", bytes));
  EXPECT_EQ(bytes, encode_records(&c, 1));
}

INSTANTIATE_TEST_SUITE_P(Keys, ZorvcfgLeaveKey, ::testing::Values("C-c", "'C-\\'"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.index == 0 ? "CtrlC" : "CtrlBackslash");
                         });

TEST_F(Zorvcfg, NotATerminal) {
  const std::string out = shell_output(
      "cd " + pane.dir_ + " && " ZORVCFG_BINARY " </dev/null >/dev/null 2>&1; echo $?");
  EXPECT_EQ(trimmed(out), "1");
  EXPECT_FALSE(fs::exists(pane.dir_ + "zorv.cfg"));
}

}  // namespace
