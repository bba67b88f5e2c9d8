// zorv --check on a whole installation (the build's game directory copied to a temporary
// one) and on each fault it names: the line that says what is wrong, exit code 1, and
// nothing written.
#include "game/check/setup_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>

#include "door/state.h"
#include "records/game_lock.h"
#include "records/record_file.h"
#include "records/record_samples.h"
#include "testsupport/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class SetupCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_ = std::make_unique<TempDir>("check");
    dir_ = temp_->prefix();
    for (const fs::directory_entry& e : fs::directory_iterator(ZORV_GAME_DATA))
      if (e.is_regular_file()) fs::copy_file(e.path(), dir_ + e.path().filename().string());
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
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(old_);
    temp_.reset();
  }
  void door_cfg(const std::string& extra, const std::string& node = "node/") {
    temp_->write("door.cfg", "GAP\n" + dir_ + node + "\nTest Board\nThe Sysop\n0\n" + extra);
  }
  // Runs the check; the listing of the directory must not change.
  int check(std::vector<std::string> args = {"door.cfg"}) {
    auto before = listing();
    std::ostringstream out;
    int code = setup_check(args, out);
    report = out.str();
    EXPECT_EQ(listing(), before) << "the check wrote something";
    return code;
  }
  std::vector<std::string> listing() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir_))
      names.push_back(e.path().string() + ":" +
                      std::to_string(e.is_regular_file() ? e.file_size() : 0));
    std::sort(names.begin(), names.end());
    return names;
  }
  bool says(const std::string& text) const { return report.find(text) != std::string::npos; }

  std::unique_ptr<TempDir> temp_;
  std::string dir_, report;
  fs::path old_;
};

TEST_F(SetupCheck, AWholeInstallationPasses) {
  EXPECT_EQ(check(), 0) << report;
  EXPECT_TRUE(says("drop file DOOR.SYS found as door.sys")) << report;
  EXPECT_TRUE(
      says("caller \"Ann Smith\", alias \"Ann\", 60 minutes left, ANSI, port COM1 at 38400"))
      << report;
  EXPECT_TRUE(says("connection: the caller on standard input and output")) << report;
  EXPECT_TRUE(says("game lock: free")) << report;
  EXPECT_TRUE(says("All checks passed.")) << report;
  EXPECT_EQ(report.find("FAIL"), std::string::npos) << report;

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

struct Fault {
  const char* name;
  void (*make)(SetupCheck&, const std::string& dir);
  const char* says;
};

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

TEST_P(SetupCheckFault, IsNamedAndFails) {
  GetParam().make(*this, dir_);
  EXPECT_EQ(check(), 1) << report;
  EXPECT_TRUE(says(GetParam().says)) << report;
  EXPECT_TRUE(says("Some checks failed")) << report;
}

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
      {"CHARSET=CP437\n", 0, "character set: CP437, every caller is sent code page 437"},
      {"CHARSET=latin1\n", 1, "line 6: ERROR: Invalid value latin1 for CHARSET in DOOR.CFG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    reset_door_state();
    door_cfg(c.setting);
    EXPECT_EQ(check(), c.code) << report;
    EXPECT_TRUE(says(c.says)) << report;
  }
}

TEST_F(SetupCheck, AHeldLockNamesItsProcess) {
  GameLock lock;
  ASSERT_TRUE(lock.try_acquire(dir_));
  EXPECT_EQ(check(), 1) << report;
  EXPECT_TRUE(says("game lock: held by process " + std::to_string(getpid()))) << report;
}

TEST_F(SetupCheck, AGamePathThatIsNoDirectory) {
  config c = sample_config(dir_ + "gone/");
  write_records(dir_ + "zorv.cfg", &c, 1);
  EXPECT_EQ(check(), 1) << report;
  EXPECT_TRUE(says("game path " + dir_ + "gone/ is not a directory the door may write")) << report;
}

// The real program, as a sysop runs it: the report on standard output and the exit code.
TEST_F(SetupCheck, TheProgramReportsAndExits) {
  auto run = [](const std::string& args, std::string& out) {
    std::FILE* p = popen((std::string(ZORV_BINARY) + " --check " + args + " 2>&1").c_str(), "r");
    char buf[4096];
    size_t n;
    out.clear();
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    return WEXITSTATUS(pclose(p));
  };
  std::string out;
  EXPECT_EQ(run("door.cfg", out), 0) << out;
  EXPECT_NE(out.find("All checks passed."), std::string::npos) << out;
  fs::remove(dir_ + "level_12.dat");
  EXPECT_EQ(run("door.cfg", out), 1) << out;
  EXPECT_NE(out.find("game files missing: level_12.dat"), std::string::npos) << out;
  EXPECT_EQ(run("", out), 1) << out;
  EXPECT_NE(out.find("run: zorv --check DOORCFG [LOCAL]"), std::string::npos) << out;
}

}  // namespace
