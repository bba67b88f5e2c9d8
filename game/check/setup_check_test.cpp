// zorv --check on a whole installation (the build's game directory copied to a temporary
// one) and on each fault it names: the line that says what is wrong, exit code 1, and
// nothing written.
#include "game/check/setup_check.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>

#include "door/state.h"
#include "records/game_lock.h"
#include "records/node_slots.h"
#include "records/record_file.h"
#include "records/record_samples.h"
#include "testsupport/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Fixture that gives each test its own complete installation in a temporary directory and makes
// that the current directory. A test spoils or changes one thing, calls check(), then reads the
// result through says() and failures(), which look only at the report of the latest check().
class SetupCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_door_state();
    temp_ = std::make_unique<TempDir>("check");
    dir_ = temp_->prefix();
    // Names are appended straight to dir_, so dir_ has to end in a slash. Subdirectories of the
    // build's game directory are skipped; the one the check needs, node/, is made below.
    for (const fs::directory_entry& e : fs::directory_iterator(ZORV_GAME_DATA))
      if (e.is_regular_file()) fs::copy_file(e.path(), dir_ + e.path().filename().string());
    // Written after the copy, because the game path in this record must name the temporary
    // directory and not the place the files came from.
    config c = sample_config(dir_);
    write_records(dir_ + "zorv.cfg", &c, 1);
    fs::create_directory(dir_ + "node");
    std::vector<std::string> lines(36, "");
    lines[0] = "COM1:", lines[1] = "38400", lines[3] = "1", lines[9] = "Ann Smith";
    lines[18] = "60", lines[19] = "GR", lines[35] = "Ann";
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    temp_->write("node/door.sys", text);
    door_cfg("");
    // The old directory is remembered before the move. Tests pass plain "door.cfg", which is found
    // only while the temporary directory is the current one.
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  // Leaves the temporary directory before it is deleted; otherwise the process would be left with
  // a current directory that no longer exists.
  void TearDown() override {
    fs::current_path(old_);
    temp_.reset();
  }
  void door_cfg(const std::string& extra, const std::string& node = "node/") {
    temp_->write("door.cfg", "GAP\n" + dir_ + node + "\nTest Board\nThe Sysop\n0\n" + extra);
  }
  // Runs the check; the listing of the directory must not change.
  int check(std::vector<std::string> args = {"door.cfg"}) {
    // Names and sizes are compared, subdirectories included. Whatever a test creates, a lock or a
    // node file for example, must exist before this point, or it would count as written by the
    // check.
    auto before = listing();
    std::ostringstream out;
    int code = setup_check(args, out);
    // Kept in the fixture so that says(), failures() and the failure messages can read it after
    // the call; the next check() replaces it.
    report = out.str();
    EXPECT_EQ(listing(), before) << "the check wrote something";
    return code;
  }
  std::vector<std::string> listing() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir_))
      names.push_back(e.path().string() + ":" +
                      std::to_string(e.is_regular_file() ? e.file_size() : 0));
    // Directory iteration has no fixed order, so two listings of the same files compare equal only
    // when sorted.
    std::sort(names.begin(), names.end());
    return names;
  }
  bool says(const std::string& text) const { return report.find(text) != std::string::npos; }
  // Counts the report lines that begin with FAIL and two spaces. The newline in the pattern ties
  // the match to the start of a line, so the word inside a sentence does not count; a failure on
  // the very first line would not count either.
  int failures() const {
    int n = 0;
    for (size_t at = report.find("\nFAIL  "); at != std::string::npos;
         at = report.find("\nFAIL  ", at + 1))
      ++n;
    return n;
  }

  // Held by pointer so that it can be made in SetUp and deleted at a chosen moment in TearDown,
  // once the current directory is elsewhere.
  std::unique_ptr<TempDir> temp_;
  std::string dir_, report;
  fs::path old_;
};

TEST_F(SetupCheck, AWholeInstallationPasses) {
  EXPECT_EQ(check(), 0) << report;
  // The file on disk has a lower-case name while the board type asks for DOOR.SYS: the search must
  // ignore case and report the name it found.
  EXPECT_TRUE(says("drop file DOOR.SYS found as door.sys")) << report;
  EXPECT_TRUE(
      says("caller \"Ann Smith\", alias \"Ann\", 60 minutes left, ANSI, port COM1 at 38400"))
      << report;
  EXPECT_TRUE(says("connection: the caller on standard input and output")) << report;
  EXPECT_TRUE(says("game lock: free")) << report;
  EXPECT_TRUE(says("All checks passed.")) << report;
  EXPECT_EQ(report.find("FAIL"), std::string::npos) << report;

  // The word is accepted in small letters as well, and turns the connection into a local logon
  // although the drop file names COM1.
  EXPECT_EQ(check({"door.cfg", "local"}), 0) << report;
  EXPECT_TRUE(says("connection: a local logon")) << report;
}

// The board opens its port only during a call: the check names it and passes.
TEST_F(SetupCheck, ABoardsPortToConnectToIsNamed) {
  door_cfg("CONNECTION=127.0.0.1:4100\n");
  EXPECT_EQ(check(), 0) << report;
  EXPECT_TRUE(says("line 6, setting CONNECTION=127.0.0.1:4100")) << report;
  EXPECT_TRUE(
      says("connection: connects to the board at 127.0.0.1:4100 and passes plain bytes there"))
      << report;
}

// One way to break a good installation and the text the report must then contain. `make` is a
// plain function pointer, so its lambdas cannot capture; the directory is passed in because dir_
// is protected in the fixture.
struct Fault {
  const char* name;
  void (*make)(SetupCheck&, const std::string& dir);
  const char* says;
};

// Replaces zorv.cfg with the sample record, changed only in fights_max, so nothing else in it can
// cause a failure.
void write_fights_max(const std::string& dir, int fights) {
  config c = sample_config(dir);
  c.fights_max = static_cast<int16_t>(fights);
  write_records(dir + "zorv.cfg", &c, 1);
}

class SetupCheckFault : public SetupCheck, public ::testing::WithParamInterface<Fault> {};

const Fault kFaults[] = {
    {"NoDoorConfiguration", [](SetupCheck&, const std::string& d) { fs::remove(d + "door.cfg"); },
     "door configuration file door.cfg: cannot be opened"},
    {"ShortDoorConfiguration",
     [](SetupCheck&, const std::string& d) { fs::resize_file(d + "door.cfg", 4); },
     "1 lines, 5 are needed"},
    {"NoDropDirectory", [](SetupCheck&, const std::string& d) { fs::remove_all(d + "node"); },
     "node/ does not exist"},
    {"NoDropFile", [](SetupCheck&, const std::string& d) { fs::remove(d + "node/door.sys"); },
     "DOOR.SYS not found"},
    {"ShortDropFile",
     [](SetupCheck&, const std::string& d) { fs::resize_file(d + "node/door.sys", 20); },
     "drop file: Error reading file"},
    {"NoZorvCfg", [](SetupCheck&, const std::string& d) { fs::remove(d + "zorv.cfg"); },
     "zorv.cfg: not found"},
    {"ShortZorvCfg",
     [](SetupCheck&, const std::string& d) { fs::resize_file(d + "zorv.cfg", 1000); },
     "zorv.cfg: 1000 bytes, 1655 are needed"},
    {"NoLevelFile", [](SetupCheck&, const std::string& d) { fs::remove(d + "level_07.dat"); },
     "game files missing: level_07.dat"},
    {"TornStorySet",
     [](SetupCheck&, const std::string& d) { fs::resize_file(d + "item_02.dat", 1167 * 10 + 5); },
     "item_02.dat: 11675 bytes is not a whole file"},
    {"NoScreen", [](SetupCheck&, const std::string& d) { fs::remove(d + "airport3.asc"); },
     "game files missing: airport3.asc"},
    {"ShortLevelFile",
     [](SetupCheck&, const std::string& d) { fs::resize_file(d + "level_03.dat", 3 * 98); },
     "level_03.dat: 3 monsters; the hills need at least 4"},
    {"FightsPerDayWithoutRewards",
     [](SetupCheck&, const std::string& d) { write_fights_max(d, 7); },
     "zorv.cfg: 7 fights a day have no monster rewards of their own; "
     "a won fight pays as with 10 a day"},
    {"FightsPerDayNearerTheTop", [](SetupCheck&, const std::string& d) { write_fights_max(d, 23); },
     "zorv.cfg: 23 fights a day have no monster rewards of their own; "
     "a won fight pays as with 25 a day"},
};

// SetUp has already built a sound installation when `make` runs, so the failure found is the one
// the entry caused.
TEST_P(SetupCheckFault, IsNamedAndFails) {
  GetParam().make(*this, dir_);
  EXPECT_EQ(check(), 1) << report;
  EXPECT_TRUE(says(GetParam().says)) << report;
  // A fault must not set off further failures in later steps, or the sysop could not tell the
  // cause from its effects.
  EXPECT_EQ(failures(), 1) << "one cause, one failure\n" << report;
  EXPECT_TRUE(says("Some checks failed")) << report;
}

// The entry's name becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Faults, SetupCheckFault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetupCheck, SettingsAndConnectionsAreChecked) {
  door_cfg("CONNECTION=/dev/zorv-no-such-port\nCOLOUR=yes\n");
  EXPECT_EQ(check(), 1) << report;
  EXPECT_TRUE(says("line 6, setting CONNECTION=/dev/zorv-no-such-port")) << report;
  EXPECT_TRUE(says("line 7: ERROR: Unknown setting COLOUR=yes")) << report;
  EXPECT_TRUE(says("serial device /dev/zorv-no-such-port cannot be opened")) << report;
}

TEST_F(SetupCheck, TheCharacterSetIsReported) {
  struct {
    const char* setting;
    int code;
    const char* says;
  } cases[] = {
      {"", 0, "character set: AUTO, each caller's ANSI terminal is asked whether it shows UTF-8"},
      {"CHARSET=utf8\n", 0, "character set: UTF8, every caller is sent UTF-8"},
      {"CHARSET=UTF8\n", 0, "a board that converts the door's output itself"},
      {"CHARSET=CP437\n", 0, "character set: CP437, every caller is sent code page 437"},
      {"CHARSET=latin1\n", 1, "line 6: ERROR: Invalid value latin1 for CHARSET in DOOR.CFG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    // Each case starts with fresh door state, as a new process would, so that a setting read in
    // the case before cannot decide this one.
    reset_door_state();
    door_cfg(c.setting);
    EXPECT_EQ(check(), c.code) << report;
    EXPECT_TRUE(says(c.says)) << report;
  }
}

// A board that writes the drop file only during a call: before the first call the drop
// file is the one failure, and its mend says which file line 1 asks for, which drop files
// the directory holds and how to check with a sample one. The connection that follows
// from the settings alone is still checked; one that needs the drop file is not failed.
TEST_F(SetupCheck, AMissingDropFileIsOneFailureWithItsMend) {
  struct {
    const char* setting;
    const char* in_directory;
    std::vector<std::string> says;
  } cases[] = {
      {"CONNECTION=STDIO\n",
       "",
       {"DOOR.SYS not found", "line 1, board type GAP, asks for DOOR.SYS",
        "the directory holds no drop file", "zorv --check door.cfg --drop SAMPLE",
        "connection: the caller on standard input and output"}},
      {"",
       "door32.sys",
       {"the directory holds door32.sys (board type DOOR32)",
        "connection: the caller on standard input and output"}},
      {"CONNECTION=127.0.0.1:4100\n",
       "",
       {"connection: connects to the board at 127.0.0.1:4100 (telnet when DOOR32.SYS"}},
      {"CONNECTION=TTY\n",
       "DORINFO1.DEF",
       {"the directory holds DORINFO1.DEF (board type RBBS)",
        "connection: CONNECTION=TTY takes the serial port from the drop file"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in_directory);
    reset_door_state();
    // Removes the door.sys from SetUp as well as the file the case before put there, so the
    // directory holds just what this case names.
    fs::remove_all(dir_ + "node");
    fs::create_directory(dir_ + "node");
    // An empty name stands for an empty directory. One line of content is enough, because the file
    // is only listed by its name and board type, not read as the caller's drop file.
    if (*c.in_directory) temp_->write(std::string("node/") + c.in_directory, "1\r\n");
    door_cfg(c.setting);
    EXPECT_EQ(check(), 1) << report;
    for (const std::string& text : c.says) EXPECT_TRUE(says(text)) << text << "\n" << report;
    // The missing drop file is the single failure even for CONNECTION=TTY, whose port cannot be
    // known without it.
    EXPECT_EQ(failures(), 1) << report;
    EXPECT_FALSE(says("connection: no line")) << report;
  }
}

// The drop file's path on the command line, as boards pass it ({dropFilePath}, %f): a
// file, read whatever its name, or its directory; line 2 is then not used.
TEST_F(SetupCheck, TheDropFileOnTheCommandLine) {
  fs::create_directories(dir_ + "drop/node3");
  // Mixed case in the name shows that a search of the directory ignores case here too.
  fs::copy_file(dir_ + "node/door.sys", dir_ + "drop/node3/Door.Sys");
  temp_->write("drop/node3/DOOR32.SYS", "2\r\n-1\r\n");
  door_cfg("", "gone/");
  struct {
    std::string path;
    int code;
    std::string says;
  } cases[] = {
      {dir_ + "drop/node3/Door.Sys", 0, "--drop: the drop file " + dir_ + "drop/node3/Door.Sys"},
      {dir_ + "drop/node3", 0, "--drop: the drop-file directory " + dir_ + "drop/node3/"},
      {"drop/node3/", 0, "drop file DOOR.SYS found as Door.Sys"},
      {dir_ + "drop/node9/door.sys", 1, "--drop " + dir_ + "drop/node9/door.sys: no such file"},
      {"", 1, "--drop needs the path of the drop file or of its directory"},
      {dir_ + "drop/node3/DOOR32.SYS", 1,
       "the file --drop names is read as DOOR.SYS (line 1, board type GAP): give that drop "
       "file, whole; its name is that of board type DOOR32's"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    reset_door_state();
    std::vector<std::string> args = {"door.cfg", "--drop"};
    // The empty path means that --drop is the last argument with nothing after it, not that an
    // empty argument follows.
    if (!c.path.empty()) args.push_back(c.path);
    EXPECT_EQ(check(args), c.code) << report;
    EXPECT_TRUE(says(c.says)) << report;
    EXPECT_TRUE(says("line 2, drop-file directory: not used, --drop gives the drop file"))
        << report;
    // The exit code doubles as the expected number of failures: 0 when all is well, 1 for the
    // single fault. Other tests with a table of cases do the same.
    EXPECT_EQ(failures(), c.code) << report;
    if (c.code == 0) {
      EXPECT_TRUE(says("drop file read: caller \"Ann Smith\"")) << report;
    }
  }
}

// The local console is opened as the door opens it: a terminal it cannot open or that is
// no terminal fails, one it can draw on passes.
TEST_F(SetupCheck, TheLocalConsoleIsOpenedAsTheDoorWould) {
  int master = -1, slave = -1;
  char name[64];
  // Opens a pseudo-terminal and gets the path of its slave side in `name`, which serves below as a
  // console that can be drawn on. Both ends stay open until the cases are done.
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
  const char* term = std::getenv("TERM");
  // Copied, because setenv may invalidate the text that getenv returned. `term` itself is later
  // tested only for null, to tell an unset variable from an empty one.
  const std::string old_term = term ? term : "";
  // A fixed terminal type keeps the outcome independent of the environment the tests run in.
  setenv("TERM", "xterm", 1);
  struct {
    std::string path;
    int code;
    std::string says;
  } cases[] = {
      {"/dev/pts/9999", 1, "local console /dev/pts/9999: cannot open /dev/pts/9999"},
      {"/dev/null", 1, "local console /dev/null: /dev/null is not a terminal"},
      {name, 0, std::string("local console ") + name + ": a terminal the door can draw on"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    reset_door_state();
    door_cfg("LOCAL_CONSOLE=" + c.path + "\n");
    EXPECT_EQ(check(), c.code) << report;
    EXPECT_TRUE(says(c.says)) << report;
    EXPECT_EQ(failures(), c.code) << report;
  }
  if (term)
    setenv("TERM", old_term.c_str(), 1);
  else
    unsetenv("TERM");
  close(master);
  close(slave);
}

TEST_F(SetupCheck, AHeldLockNamesItsProcess) {
  GameLock lock;
  // This process holds the lock itself, hence getpid() in the expected line. It is taken before
  // check() lists the directory.
  ASSERT_TRUE(lock.try_acquire(dir_));
  EXPECT_EQ(check(), 1) << report;
  EXPECT_TRUE(says("game lock: held by process " + std::to_string(getpid()))) << report;
}

// PLAYERS_AT_ONCE is reported; with more than one, whether nodes can claim their slots.
TEST_F(SetupCheck, PlayersAtOnce) {
  // `not_said` guards the other branch: node files are mentioned only when more than one may play.
  // The refused value 33 falls back to 1, so it too must give no line about node files.
  struct {
    const char* setting;
    int code;
    std::vector<std::string> says;
    std::string not_said;
  } cases[] = {
      {"",
       0,
       {"players at once: 1 (PLAYERS_AT_ONCE), one caller at a time; a second is told the game "
        "is in use",
        "nodes playing now: none"},
       "node files"},
      {"PLAYERS_AT_ONCE=8\n",
       0,
       {"line 6, setting PLAYERS_AT_ONCE=8",
        "players at once: 8 (PLAYERS_AT_ONCE) may play in this game directory at once",
        "node files: zorvnode.01 to zorvnode.08 can be made and claimed in the game directory",
        "nodes playing now: none"},
       "one caller at a time"},
      {"PLAYERS_AT_ONCE=33\n",
       1,
       {"line 6: ERROR: Invalid value 33 for PLAYERS_AT_ONCE in DOOR.CFG (1 to 32)",
        "PLAYERS_AT_ONCE=1..32", "players at once: 1 (PLAYERS_AT_ONCE)"},
       "node files"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    reset_door_state();
    door_cfg(c.setting);
    EXPECT_EQ(check(), c.code) << report;
    for (const std::string& text : c.says) EXPECT_TRUE(says(text)) << text << "\n" << report;
    EXPECT_FALSE(says(c.not_said)) << report;
    EXPECT_EQ(failures(), c.code) << report;
  }
}

// A slot file nodes cannot open (here a directory in its place) keeps them from claiming it.
TEST_F(SetupCheck, ANodeFileThatCannotBeClaimed) {
  // Number 5 lies within the 8 slots asked for, and opening a directory for writing fails whatever
  // rights the user has.
  fs::create_directory(dir_ + "zorvnode.05");
  door_cfg("PLAYERS_AT_ONCE=8\n");
  EXPECT_EQ(check(), 1) << report;
  EXPECT_TRUE(says("FAIL  node files: zorvnode.05 (Is a directory) cannot be opened to be claimed"))
      << report;
  EXPECT_EQ(failures(), 1) << report;
}

// The nodes playing now must run this door file's PLAYERS_AT_ONCE: one that runs another
// is named beside the door file's.
TEST_F(SetupCheck, TheNodesPlayingNowRunTheSameNumber) {
  // Builds the note a playing node leaves. The pid is this process, which is certainly running.
  // The alias "~!Ann" carries a colour code that the report must leave out, showing "Ann".
  auto node = [](int number, const char* alias, int at_once) {
    NodeNote n;
    n.node = number, n.at_once = at_once, n.pid = getpid(), n.alias = alias, n.place = "Village";
    return n;
  };
  struct {
    const char* setting;
    std::vector<NodeNote> on;
    int code;
    std::string says;
  } cases[] = {
      {"PLAYERS_AT_ONCE=8\n",
       {node(2, "~!Ann", 8), node(3, "Cy", 8)},
       0,
       "  ok  nodes playing now: 2, node 2 (Ann), node 3 (Cy), under the same PLAYERS_AT_ONCE=8"},
      {"PLAYERS_AT_ONCE=8\n",
       {node(2, "~!Ann", 8), node(3, "Cy", 4)},
       1,
       "FAIL  nodes playing now: node 3 (Cy) plays under PLAYERS_AT_ONCE=4, this door file "
       "gives PLAYERS_AT_ONCE=8"},
      {"",
       {node(2, "~!Ann", 8)},
       1,
       "FAIL  nodes playing now: node 2 (Ann) plays under PLAYERS_AT_ONCE=8, this door file "
       "gives PLAYERS_AT_ONCE=1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    reset_door_state();
    door_cfg(c.setting);
    // Keeps the claims alive until the case ends, past the check. The next case claims node 2
    // again, so they may not outlive the loop's turn.
    std::vector<std::unique_ptr<NodeSlot>> slots;
    for (const NodeNote& n : c.on) {
      int error = 0;
      slots.push_back(std::make_unique<NodeSlot>());
      // The 8 is the same in every case; what a node plays under is told by at_once in its note,
      // such as 4 for Cy in the second case.
      ASSERT_TRUE(slots.back()->claim(dir_, 8, n, error)) << error;
    }
    EXPECT_EQ(check(), c.code) << report;
    EXPECT_TRUE(says(c.says)) << report;
    EXPECT_EQ(failures(), c.code) << report;
    if (c.code) {
      EXPECT_TRUE(says("the game is being set up; try again later")) << report;
    }
  }
}

// Where several play at once a node holds the lock only for a change: a held lock is no
// visit going on, and the mend says what it can be.
TEST_F(SetupCheck, AHeldLockWhereSeveralPlayAtOnce) {
  door_cfg("PLAYERS_AT_ONCE=8\n");
  GameLock lock;
  ASSERT_TRUE(lock.try_acquire(dir_));
  EXPECT_EQ(check(), 1) << report;
  // The newline ends the expected text: with several players nothing may follow the process number
  // on that line.
  EXPECT_TRUE(says("FAIL  game lock: held by process " + std::to_string(getpid()) + "\n"))
      << report;
  EXPECT_TRUE(
      says("with PLAYERS_AT_ONCE above 1 a node holds it only while it changes the "
           "files: run the check again"))
      << report;
  // That wording suits a game for one caller at a time, where a held lock means a visit.
  EXPECT_FALSE(says("zorv is being played now")) << report;
}

TEST_F(SetupCheck, AGamePathThatIsNoDirectory) {
  // The argument becomes the game path in the record. The file itself stays in the current
  // directory and is read without trouble; only the path it gives is wrong.
  config c = sample_config(dir_ + "gone/");
  write_records(dir_ + "zorv.cfg", &c, 1);
  EXPECT_EQ(check(), 1) << report;
  EXPECT_TRUE(says("game path " + dir_ + "gone/ is not a directory the door may write")) << report;
}

// The real program, as a sysop runs it: the report on standard output and the exit code.
TEST_F(SetupCheck, TheProgramReportsAndExits) {
  auto run = [](const std::string& args, std::string& out) {
    // Error output is joined to standard output, so both end up in `out`. The child inherits the
    // current directory and so finds door.cfg there.
    std::FILE* p = popen((std::string(ZORV_BINARY) + " --check " + args + " 2>&1").c_str(), "r");
    char buf[4096];
    size_t n;
    out.clear();
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    // pclose returns a wait status, from which the program's own exit code has to be taken.
    return WEXITSTATUS(pclose(p));
  };
  std::string out;
  EXPECT_EQ(run("door.cfg", out), 0) << out;
  EXPECT_NE(out.find("All checks passed."), std::string::npos) << out;
  fs::remove(dir_ + "level_12.dat");
  EXPECT_EQ(run("door.cfg", out), 1) << out;
  EXPECT_NE(out.find("game files missing: level_12.dat"), std::string::npos) << out;
  // Without a door configuration file the program prints how to call it and exits with 1, like a
  // failed check.
  EXPECT_EQ(run("", out), 1) << out;
  EXPECT_NE(out.find("run: zorv --check DOORCFG [LOCAL]"), std::string::npos) << out;
}

}  // namespace
