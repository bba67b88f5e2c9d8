// End to end: `zorv door.cfg LOCAL` on the sysop's terminal (a pty that is its standard
// input, output, error and controlling terminal) ends at once at any prompt of the logon
// and of the game when that terminal closes or SIGHUP or SIGTERM comes, and does not spin
// on the way.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>

#include "tests/e2e/zorv_run.h"

namespace {

// Where the visit is when it is ended, and the keys that bring it there.
struct Prompt {
  const char* name;
  void (*reach)(int master, std::string& got);
  bool player_saved;  // the player has been made, so the end saves him
};

void at(int master, std::string& got, const std::string& keys, const std::string& shown) {
  send_all(master, keys);
  ASSERT_TRUE(read_until(master, got, shown, 10, got.size())) << got;
}

// Part of a line typed: its echo may be cut by the status line's updates, so it is only
// given time to show.
void typed(int master, std::string& got, const std::string& keys) {
  send_all(master, keys);
  read_for(master, got, 300);
}

void name_prompt(int, std::string&) {}
void half_a_name(int master, std::string& got) { typed(master, got, "Sam Sy"); }
void name_asked_again(int master, std::string& got) {
  at(master, got, "\r", "Please enter your name: ");  // an empty name is asked for again
}
void opening_screen(int master, std::string& got) { at(master, got, "Sam Sysop\r", "ZORV "); }
void user_list(int master, std::string& got) {
  opening_screen(master, got);
  at(master, got, "  ", "Do you want to play y/n >");
}
void alias_line(int master, std::string& got) {
  user_list(master, got);
  at(master, got, "y", "Enter an alias to use for the game >");
  typed(master, got, "Rav");
}
void main_menu(int master, std::string& got) {
  user_list(master, got);
  at(master, got, "y", "Enter an alias to use for the game >");
  at(master, got, "Raven\r", "Is this what you want ? Y/N >");
  at(master, got, "y", "M/F");
  at(master, got, "m", "selection ? >");
}

// How the visit is ended.
struct Ending {
  const char* name;
  int signal;  // 0: the terminal closes (its master is closed)
};

class LocalVisitEnd : public testing::TestWithParam<std::tuple<Prompt, Ending>> {
 protected:
  void SetUp() override {
    signal(SIGPIPE, SIG_IGN);
    game.door_cfg("GAP");
  }
  void TearDown() override {
    if (master >= 0) close(master);
  }
  GameDir game;
  int master = -1;
  std::string got;
};

TEST_P(LocalVisitEnd, EndsPromptlyWithoutSpinning) {
  const auto& [prompt, ending] = GetParam();
  std::unique_ptr<Zorv> zorv =
      Zorv::on_pty(game.path(), {"door.cfg", "LOCAL"}, master, {"TERM=xterm"});
  ASSERT_TRUE(read_until(master, got, "Please enter your name: ")) << got;
  prompt.reach(master, got);
  const double before = zorv->cpu_seconds();
  if (ending.signal != 0) {
    kill(zorv->pid(), ending.signal);
  } else {
    close(master);
    master = -1;
  }
  EXPECT_NE(zorv->wait(20), -1) << "still running 20 s after the end; it was killed";
  EXPECT_LT(zorv->cpu_seconds() - before, 1.0) << "it spun on the way out";
  EXPECT_EQ(game.players().size(), prompt.player_saved ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocalVisitEnd,
    testing::Combine(testing::Values(Prompt{"NamePrompt", name_prompt, false},
                                     Prompt{"HalfAName", half_a_name, false},
                                     Prompt{"NameAskedAgain", name_asked_again, false},
                                     Prompt{"OpeningScreen", opening_screen, false},
                                     Prompt{"UserList", user_list, false},
                                     Prompt{"AliasLine", alias_line, false},
                                     Prompt{"MainMenu", main_menu, true}),
                     testing::Values(Ending{"TerminalClosed", 0}, Ending{"Sighup", SIGHUP},
                                     Ending{"Sigterm", SIGTERM})),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });

}  // namespace
