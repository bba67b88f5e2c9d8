// zorvcfg on its terminal: every end, orderly or not, comes back as an exit code and a
// message for standard error, with the terminal let go first.
#include "cfg/program.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "cfg/cfg_testing.h"
#include "cfg/config_file.h"
#include "cfg/state.h"
#include "console/end_signals.h"
#include "console/ui.h"

namespace cfg {
namespace {

// A terminal whose keyboard fails in a way of its own once its script has run out.
class BreakingBackend : public console::HeadlessBackend {
 public:
  bool key_waiting() override {
    if (keys.empty()) throw std::runtime_error("the keyboard broke");
    return HeadlessBackend::key_waiting();
  }
};

class Program : public CfgTest {};

TEST_F(Program, EveryEndIsAnExitCodeAndAMessage) {
  // Max users (row 3) set to 42, then down to the last row, which leaves and saves.
  const std::vector<int> set_42 = {kDown, kDown, kEnter, '4', '2', kEnter};
  std::vector<int> set_42_and_quit = set_42;
  set_42_and_quit.insert(set_42_and_quit.end(), 9, kDown);
  set_42_and_quit.push_back(kEnter);
  struct {
    const char* name;
    std::vector<int> keys;
    int signal;  // noted before the first key wait
    int code;
    std::string message;
  } cases[] = {
      {"quit and save", set_42_and_quit, 0, 0, ""},
      {"an exception", set_42, 0, 1,
       "ended by an unexpected failure (the keyboard broke); what was not saved yet is lost"},
      {"an end signal",
       {kDown},
       SIGTERM,
       1,
       "ended by signal 15 (Terminated); what was not saved yet is lost"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    const config before = sample();
    write_config(before);
    std::string err;
    ASSERT_TRUE(open_config(err)) << err;
    BreakingBackend terminal;
    for (int key : c.keys) terminal.push_key(key);
    console::end_signal_caught = c.signal;
    std::string told;
    EXPECT_EQ(run_on_terminal(terminal, kToday, told), c.code);
    EXPECT_EQ(told, c.message);
    EXPECT_EQ(ui.backend, nullptr);  // let go: the caller gives the terminal back
    EXPECT_EQ(read_config().max_users, c.code == 0 ? 42 : before.max_users);
    console::forget_end_signal();
  }
}

// A read-only zorv.cfg (no write bit for anyone) is the sysop's to change: zorvcfg refuses
// it at its start, and a save that meets one (made read-only while he edits) says so. The
// file keeps its bytes and its mode either way.
TEST_F(Program, AReadOnlyConfigurationIsRefusedAndKept) {
  std::vector<int> set_42_and_quit = {kDown, kDown, kEnter, '4', '2', kEnter};
  set_42_and_quit.insert(set_42_and_quit.end(), 9, kDown);
  set_42_and_quit.push_back(kEnter);
  for (unsigned mode : {0444u, 0400u}) {
    SCOPED_TRACE(mode);
    reset_state();
    write_config(sample());
    const std::string before = read_file("zorv.cfg");
    ASSERT_EQ(chmod((dir_ + "zorv.cfg").c_str(), mode), 0);
    std::string err;
    EXPECT_FALSE(open_config(err));
    EXPECT_EQ(err, "zorv.cfg may not be written: Permission denied; it is left as it is");

    ASSERT_EQ(chmod((dir_ + "zorv.cfg").c_str(), 0644), 0);
    ASSERT_TRUE(open_config(err)) << err;
    ASSERT_EQ(chmod((dir_ + "zorv.cfg").c_str(), mode), 0);
    console::HeadlessBackend terminal;
    for (int key : set_42_and_quit) terminal.push_key(key);
    // The failed save is told on the screen, which stays; Esc (27) and Y then leave unsaved.
    for (int key : {int{' '}, 27, int{'y'}}) terminal.push_key(key);
    std::string told;
    EXPECT_EQ(run_on_terminal(terminal, kToday, told), 0);
    EXPECT_EQ(told, "");
    EXPECT_EQ(read_file("zorv.cfg"), before);
    struct stat st;
    ASSERT_EQ(stat((dir_ + "zorv.cfg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode);
    ASSERT_EQ(chmod((dir_ + "zorv.cfg").c_str(), 0644), 0);
  }
}

}  // namespace
}  // namespace cfg
