// The named ways to fail: where each message goes, the pause, and the exit code.
#include "game/core/fail.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/testing/session.h"

namespace {

class Fail : public Session {
 public:
  void SetUp() override {
    Session::SetUp();
    td.TDBaudRate = 2400;  // the caller on the capturing line, without a whole visit
  }
};

TEST_F(Fail, EachHelperSpeaksToItsAudience) {
  struct {
    const char* name;
    std::function<void()> fail;
    std::string caller, console, errors;
    int64_t waited_ms;
  } cases[] = {
      {"fatal_error", [] { fatal_error("cannot go on\n", 10000); }, "cannot go on\n\r", "", "",
       10000},
      {"fatal_file_error", [] { fatal_file_error("cannot open x\n", "x: Permission denied"); },
       "cannot open x\n\r", "", "x: Permission denied\n", 0},
      {"fatal_write_error", [] { fatal_write_error("\nCant open u", "u: No space left"); },
       "\n\rCant open u", "", "u: No space left\n", 0},
      {"fatal_then_pause", [] { fatal_then_pause("\nwall not found", "wall: Read-only"); },
       "\n\rwall not found\n\r\n\r\x1b[0;1;32;40mPress any key to continue\x1b[0;32;40m", "",
       "wall: Read-only\n", 0},
      // The harness's local screen is kept in memory: the sysop's note goes to the log.
      {"fatal_local", [] { fatal_local("There is no configuration file", 10000); }, "", "",
       "There is no configuration file", 10000},
      {"a text that looks like a format", [] { fatal_error("100% %s %n"); }, "100% %s %n", "", "",
       0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    keys(" ");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int code = -1;
    try {
      c.fail();
    } catch (const ProgramEnded& end) {
      code = end.code;
    }
    const std::string console = testing::internal::GetCapturedStdout();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    EXPECT_EQ(sent(), c.caller);
    EXPECT_EQ(console, c.console);
    EXPECT_EQ(errors, c.errors);
    EXPECT_GE(clock.now_ms, c.waited_ms);
  }
}

TEST_F(Fail, NotesLetTheProgramGoOn) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  sysop_note("\nSaving");
  sysop_error("why it failed");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "\nSavingwhy it failed\n");  // the screen is in memory
  EXPECT_EQ(screen_row(2).substr(0, 6), "Saving");
  EXPECT_EQ(sent(), "");
}

}  // namespace
