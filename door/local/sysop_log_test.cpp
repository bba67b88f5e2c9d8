// The sysop's log: one line per message, with the time, the node and the caller; LOG=NONE
// and a log that cannot be written.
#include "door/local/sysop_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>

#include "door/local/sysop_notes.h"
#include "door/startup/door_config.h"
#include "door/testing/door_fixture.h"
#include "testsupport/temp_dir.h"

namespace {

// Points the log at a file in a temporary directory, sends messages in through the door's own
// entry points, then compares the whole file with the exact text expected.
class SysopLog : public DoorFixture {
 protected:
  // Logging starts before the setting is applied, as in the door's start-up; LOG= then moves the
  // file away from the default name in the current directory.
  void SetUp() override {
    DoorFixture::SetUp();
    start_sysop_log();
    apply_config_setting("LOG=" + log_path(), "DOOR.CFG");
  }
  std::string log_path() const { return dir.path() + "/zorv.log"; }
  // The head of every line at the fixture's clock.
  std::string when() {
    // An exact comparison holds only if the fixture's clock has not moved since the line was
    // logged.
    std::tm tm = clock.local_time();
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
  }
  TempDir dir{"sysop-log"};
};

TEST_F(SysopLog, KeepsEachLineWithTheTimeTheNodeAndTheCaller) {
  struct Case {
    const char* what;
    std::string caller;
    int node;
    std::string text;
    // Follows the time; '@' marks where a later line's time goes. Without a caller's name even
    // node 1 is expected as "-".
    std::string logged;
  } cases[] = {
      {"a start-up error before the drop file", "", 1,
       "\376 ERROR: /BBS/NODE7/DOOR.SYS not found!\a\a\n",
       " node - [-] \u25a0 ERROR: /BBS/NODE7/DOOR.SYS not found!\n"},
      {"a note of two lines, blank lines left out", "Ann Smith", 3,
       "\n ems drivers found\n\nSaving ",
       " node 3 [Ann Smith] ems drivers found\n@ node 3 [Ann Smith] Saving\n"},
      {"nothing but line ends", "Ann Smith", 3, "\n\r\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The log is appended to, so an earlier case's lines would otherwise still be there.
    std::remove(log_path().c_str());
    td.TDUserName = c.caller;
    td.TDNode = c.node;
    sysop_log(c.text);
    std::string want = c.logged.empty() ? "" : when() + c.logged;
    // Ends because the inserted time holds no '@'; a caller or text containing one would be
    // altered too.
    for (size_t at; (at = want.find('@')) != std::string::npos;) want.replace(at, 1, when());
    EXPECT_EQ(dir.read("zorv.log"), want);
  }
}

TEST_F(SysopLog, TakesEveryNoteAndEveryLineForTheBoardsLog) {
  local_console_note("\n no ems drivers found");
  board_log_line("an exit routine failed\n");
  EXPECT_EQ(dir.read("zorv.log"), when() + " node - [-] no ems drivers found\n" + when() +
                                      " node - [-] an exit routine failed\n");
}

TEST_F(SysopLog, NoneWritesNothingAndNothingIsWrittenBeforeTheStartUp) {
  // Lower case and blanks around the equals sign must work too.
  apply_config_setting("log = none", "DOOR.CFG");
  sysop_log("a note\n");
  EXPECT_EQ(sysop_log_path(), "");
  reset_door_state();
  EXPECT_EQ(sysop_log_path(), "");  // a single operation under test logs nothing
  start_sysop_log();
  // The reset also dropped LOG=none, so the default name returns.
  EXPECT_EQ(sysop_log_path(), kDefaultLog);
  EXPECT_EQ(dir.read("zorv.log"), "");
}

TEST_F(SysopLog, ALogThatCannotBeWrittenIsSaidOnceAndTheCallGoesOn) {
  apply_config_setting("LOG=" + dir.path() + "/no-such-dir/zorv.log", "DOOR.CFG");
  testing::internal::CaptureStderr();
  sysop_log("one\n");
  // A second failure must add nothing to standard error.
  sysop_log("two\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "zorv: cannot write the log " + dir.path() +
                "/no-such-dir/zorv.log: No such file or directory\n");
}

}  // namespace
