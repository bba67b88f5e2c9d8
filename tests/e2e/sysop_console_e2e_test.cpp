// End to end: the sysop's side of the real zorv program never reaches the caller. The
// board's pty, the caller's pipes and sockets, the board's log on standard error.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pty.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/e2e/caller_testing.h"
#include "tests/e2e/zorv_run.h"
#include "testsupport/socket.h"

namespace {

// What only the sysop's local screen shows: the status line, the local notes, and the
// private sequences a screen library sends to a terminal it draws on.
void expect_nothing_of_the_sysops(const std::string& caller_got) {
  for (const char* sysops : {"[HOME] For Help", "Security Level", "Time Left", "ems drivers",
                             "Saving userbase", "\x1b[?", "\x1b(B",
                             "\x1b"
                             "7"})
    EXPECT_EQ(caller_got.find(sysops), std::string::npos) << "the caller got " << sysops << ":\n"
                                                          << caller_got;
}

// A board that forks a pty for the door: the pty is the door's standard input, output,
// error and controlling terminal. TERM is set, so a local screen drawn there would show.
class BoardPtyTest : public testing::Test {
 protected:
  void SetUp() override {
    signal(SIGPIPE, SIG_IGN);
    game.door_cfg("GAP");
    game.door_sys("Ann Teller");
  }
  void TearDown() override {
    if (master >= 0) close(master);
    if (slave >= 0) close(slave);
  }
  // Starts zorv on a pty in `mode`; the test keeps the pty's door end open as well, so
  // that the mode it has after zorv ends can be read.
  void start(const termios* mode = nullptr) {
    zorv = Zorv::on_pty(game.path(), {"door.cfg"}, master, {"TERM=xterm"}, mode);
    slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
  }
  GameDir game;
  std::unique_ptr<Zorv> zorv;
  int master = -1, slave = -1;
  std::string got;
};

TEST_F(BoardPtyTest, TheCallerGetsNoStatusLineNoNoteAndNoScreenLibrary) {
  start();
  answer_ansi(master, master, got);
  register_caller(master, master, got, "Raven", "\r");
  send_all(master, "q");
  read_for(master, got, 1500);
  EXPECT_EQ(zorv->wait(), 0);
  expect_nothing_of_the_sysops(got);
  ASSERT_EQ(game.players().size(), 1u);
}

TEST_F(BoardPtyTest, AStartUpErrorIsNotSentToTheCaller) {
  std::filesystem::remove(game.node() + "DOOR.SYS");
  start();
  read_for(master, got, 1500);
  EXPECT_EQ(zorv->wait(), 1);
  EXPECT_EQ(got.find("not found"), std::string::npos) << got;
}

// A start-up that fails under a pty-forking board, with a second pty as the sysop's
// LOCAL_CONSOLE: the caller gets nothing of the failure, the console shows why, and the
// log in the game directory keeps the line with the node and the caller.
struct StartUpFault {
  const char* name;
  void (*prepare)(GameDir& game, const std::string& console);
  bool reaches_the_opening_screen;
  const char* why;     // on the sysop's console and in zorv.log
  const char* caller;  // the log line's caller
};

void wrong_drop_file_directory(GameDir& game, const std::string& console) {
  game.write("door.cfg", "GAP\r\n" + game.path() + "nodes/node7\r\nLine Test BBS\r\nSam\r\n0\r\n" +
                             "LOCAL_CONSOLE=" + console + "\r\n");
}
void more_players_than_the_table_takes(GameDir& game, const std::string& console) {
  game.door_cfg("GAP", {"LOCAL_CONSOLE=" + console});
  game.write("userbase.dat", std::string(103 * 476, '\0'));  // 103 players; the table has 102
}

class StartUpFaultTest : public BoardPtyTest, public testing::WithParamInterface<StartUpFault> {
 protected:
  void TearDown() override {
    for (int fd : {console_master, console_slave})
      if (fd >= 0) close(fd);
    BoardPtyTest::TearDown();
  }
  int console_master = -1, console_slave = -1;
};

TEST_P(StartUpFaultTest, ReachesTheConsoleAndTheLogNeverTheCaller) {
  const StartUpFault& fault = GetParam();
  ASSERT_EQ(openpty(&console_master, &console_slave, nullptr, nullptr, nullptr), 0);
  fault.prepare(game, ptsname(console_master));
  start();
  if (fault.reaches_the_opening_screen) {
    answer_ansi(master, master, got);
    send_all(master, " ");
  }
  read_for(master, got, 1500);
  EXPECT_EQ(zorv->wait(), 1);
  for (const char* sysops : {fault.why, "ERROR", "Terminated", "EMS"})
    EXPECT_EQ(got.find(sysops), std::string::npos) << "the caller got " << sysops << ":\n" << got;
  std::string console;
  read_for(console_master, console, 300);
  EXPECT_NE(console.find(fault.why), std::string::npos) << console;
  const std::string log = game.read("zorv.log");
  EXPECT_NE(log.find(fault.why), std::string::npos) << log;
  EXPECT_NE(log.find(fault.caller), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpFaultTest,
    testing::Values(StartUpFault{"WrongDropFileDirectory", wrong_drop_file_directory, false,
                                 "/NODES/NODE7/DOOR.SYS not found!", "[-]"},
                    StartUpFault{"MorePlayersThanTheTableTakes", more_players_than_the_table_takes,
                                 true, "userbase.dat holds 103 players, more than the 102",
                                 "[Ann Teller]"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every way out gives the caller's terminal back in the mode it had before: quit, time
// used up, the game in use on another node, a fatal error, SIGTERM.
struct WayOut {
  const char* name;
  void (*prepare)(GameDir& game);
  void (*leave)(Zorv& zorv, int master, std::string& got);
  int code;
};

class TerminalModeTest : public BoardPtyTest, public testing::WithParamInterface<WayOut> {};

TEST_P(TerminalModeTest, IsTheOneBeforeTheVisit) {
  termios before{};
  before.c_iflag = ICRNL | IXON | BRKINT;
  before.c_oflag = OPOST | ONLCR;
  before.c_cflag = CS8 | CREAD | HUPCL;
  before.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | IEXTEN;
  before.c_cc[VINTR] = 3;
  before.c_cc[VERASE] = 127;
  before.c_cc[VEOF] = 4;
  before.c_cc[VMIN] = 1;
  cfsetispeed(&before, B38400);
  cfsetospeed(&before, B38400);
  GetParam().prepare(game);
  start(&before);
  GetParam().leave(*zorv, master, got);
  EXPECT_EQ(zorv->wait(), GetParam().code) << got;
  termios after{};
  ASSERT_EQ(tcgetattr(slave, &after), 0);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_cflag & CSIZE, before.c_cflag & CSIZE);
  EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
  EXPECT_EQ(after.c_cc[VINTR], before.c_cc[VINTR]);
}

void nothing(GameDir&) {}
void quit_at_the_menu(Zorv&, int master, std::string& got) {
  answer_ansi(master, master, got);
  register_caller(master, master, got, "Quill", "\r");
  send_all(master, "q");
  read_for(master, got, 500);
}
void no_minutes_left(GameDir& game) { game.door_sys("Ann Teller", 38400, 0); }
void read_to_the_end(Zorv&, int master, std::string& got) { read_for(master, got, 3000); }
void game_in_use(GameDir& game) {
  static int held = -1;
  if (held >= 0) close(held);
  held = open((game.path() + "zorv.lck").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  flock(held, LOCK_EX);
}
void lock_cannot_be_opened(GameDir& game) { mkdir((game.path() + "zorv.lck").c_str(), 0755); }
void signalled_at_the_menu(Zorv& zorv, int master, std::string& got) {
  answer_ansi(master, master, got);
  kill(zorv.pid(), SIGTERM);
  read_for(master, got, 500);
}

INSTANTIATE_TEST_SUITE_P(Cases, TerminalModeTest,
                         testing::Values(WayOut{"Quit", nothing, quit_at_the_menu, 0},
                                         WayOut{"TimeUsedUp", no_minutes_left, read_to_the_end, 0},
                                         WayOut{"GameInUse", game_in_use, read_to_the_end, 0},
                                         WayOut{"FatalError", lock_cannot_be_opened,
                                                read_to_the_end, 1},
                                         WayOut{"Signal", nothing, signalled_at_the_menu, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The caller on pipes, standard error a pipe of its own: the board's log.
class LogTest : public testing::Test {
 protected:
  void SetUp() override {
    signal(SIGPIPE, SIG_IGN);
    for (int* p : {to_door, from_door, log}) ASSERT_EQ(pipe2(p, O_CLOEXEC), 0);
  }
  void TearDown() override {
    for (int* p : {to_door, from_door, log})
      for (int i : {0, 1})
        if (p[i] >= 0) close(p[i]);
  }
  // zorv `args` with the caller on `fds` (the child's 0 and 1), the log on its 2 and `env`
  // in its environment; the child's ends of the pipes are closed here.
  void start(std::vector<std::pair<int, int>> fds, const std::vector<std::string>& env = {},
             const std::vector<std::string>& args = {"door.cfg"}) {
    fds.push_back({2, log[1]});
    zorv = std::make_unique<Zorv>(game.path(), args, fds, env);
    for (int* end : {&to_door[0], &from_door[1], &log[1]}) {
      close(*end);
      *end = -1;
    }
  }
  // The same with the caller on the pipes.
  void start_on_pipes(const std::vector<std::string>& env = {},
                      const std::vector<std::string>& args = {"door.cfg"}) {
    start({{0, to_door[0]}, {1, from_door[1]}}, env, args);
  }
  std::string board_log(int ms = 200) {
    read_for(log[0], logged, ms);
    return logged;
  }
  GameDir game;
  std::unique_ptr<Zorv> zorv;
  int to_door[2] = {-1, -1}, from_door[2] = {-1, -1}, log[2] = {-1, -1};
  std::string got, logged;
};

TEST_F(LogTest, AStartUpErrorGoesToTheLogNotToTheCaller) {
  game.door_cfg("GAP");  // and no DOOR.SYS
  start_on_pipes();
  EXPECT_EQ(zorv->wait(), 1);
  read_for(from_door[0], got, 100);
  EXPECT_EQ(got, "");
  EXPECT_EQ(board_log().find("\376 ERROR: /TMP/ZORV-LINE-"), 0u)
      << logged;  // names are shown in upper case
  EXPECT_NE(logged.find("/NODE/DOOR.SYS not found!\a\a\n"), std::string::npos) << logged;
}

TEST_F(LogTest, AGameLockThatCannotBeOpenedIsLoggedAndTheCallerTold) {
  game.door_cfg("GAP");
  game.door_sys("Ann Teller");
  mkdir((game.path() + "zorv.lck").c_str(), 0755);  // not a file the door can open
  start_on_pipes();
  EXPECT_EQ(zorv->wait(), 1);
  read_for(from_door[0], got, 200);
  EXPECT_NE(got.find("Zorv cannot open its game files right now. Please tell the sysop."),
            std::string::npos)
      << got;
  EXPECT_NE(board_log().find("\376 ERROR: cannot open the game lock " + game.path() +
                             "zorv.lck: Is a directory!"),
            std::string::npos)
      << logged;
}

// `zorv door.cfg LOCAL` with the name typed on a pipe: at the end of that input no key
// can come any more, and the visit ends at once (not after the idle limit).
TEST_F(LogTest, ALocalLogonWithoutATerminalEndsAtTheEndOfInput) {
  game.door_cfg("GAP");
  start_on_pipes({}, {"door.cfg", "LOCAL"});
  send_all(to_door[1], "Sam Sysop\n");
  close(to_door[1]);
  to_door[1] = -1;
  EXPECT_EQ(zorv->wait(5), 0);
  read_for(from_door[0], got, 100);
  EXPECT_NE(got.find("\376 Please enter your name: "), std::string::npos) << got;
}

TEST_F(LogTest, AMissingConfigurationIsLoggedAndTheHangUpEndsItsPause) {
  game.door_cfg("GAP");
  game.door_sys("Ann Teller");
  std::filesystem::remove(game.path() + "zorv.cfg");
  start_on_pipes();
  std::string log_text;
  ASSERT_TRUE(read_until(log[0], log_text, "There is no configuration file. Run Zorvcfg.exe"))
      << log_text;
  close(to_door[1]);  // the caller hangs up during the pause before the end
  to_door[1] = -1;
  EXPECT_EQ(zorv->wait(5), 1);
  read_for(from_door[0], got, 100);
  EXPECT_EQ(got.find("configuration"), std::string::npos) << got;
}

// The sysop guide's socat recipe: the accepted socket is zorv's standard input and output,
// DOOR32.SYS names handle 0.
TEST_F(LogTest, LocalNotesOfATelnetCallerOnStandardInputGoToTheLog) {
  const auto [client, accepted] = loopback_pair();
  ASSERT_GE(accepted, 0);
  game.door_cfg("DOOR32");
  game.door32_sys(2, 0, "Jo March");
  start({{0, accepted}, {1, accepted}});
  close(accepted);
  answer_ansi(client, client, got);
  register_caller(client, client, got, "Raven", "\r");
  send_all(client, "q");
  read_for(client, got, 1000);
  EXPECT_EQ(zorv->wait(), 0);
  close(client);
  expect_nothing_of_the_sysops(got);
  EXPECT_NE(board_log().find("ems drivers found using ems"), std::string::npos) << logged;
  EXPECT_NE(logged.find("Saving userbase.dat"), std::string::npos) << logged;
}

// The sysop's local screen in a tmux pane of its own (LOCAL_CONSOLE), the caller on pipes.
class SysopPaneTest : public LogTest {
 protected:
  void SetUp() override {
    LogTest::SetUp();
    if (system("command -v tmux >/dev/null") != 0) GTEST_SKIP() << "tmux is not installed";
    // The pane's own program never reads its terminal: the door has it to itself.
    pane.run("new-session -d -x 80 -y 25 -s sysop 'sleep 100000'");
    pane.run("set -g status off");
    std::string tty = pane.run("display -p -t sysop '#{pane_tty}'");
    tty.erase(tty.find_last_not_of('\n') + 1);
    ASSERT_EQ(tty.rfind("/dev/", 0), 0u) << tty;
    game.door_cfg("GAP", {"LOCAL_CONSOLE=" + tty});
    game.door_sys("Ann Teller");
  }
  void start_with_sysop() { start_on_pipes({"TERM=screen", "SHELL=/bin/sh"}); }
  Tmux pane{game.path() + "sysop.sock"};
};

TEST_F(SysopPaneTest, TheShellRunsInTheSysopsPaneAndNeverOnTheCallersLine) {
  start_with_sysop();
  answer_ansi(to_door[1], from_door[0], got);
  ASSERT_TRUE(pane.shows("sysop", "[HOME] For Help")) << pane.screen("sysop");
  pane.run("send-keys -t sysop M-d");
  ASSERT_TRUE(pane.shows("sysop", "Type EXIT to return to the door.....")) << pane.screen("sysop");
  ASSERT_TRUE(read_until(from_door[0], got, "Your sysop has dropped to DOS.....")) << got;
  send_all(to_door[1], "echo CALLER-$((6*7))\r");  // what a caller would try
  pane.run("send-keys -t sysop 'echo SYSOP-$((6*7))' Enter");
  ASSERT_TRUE(pane.shows("sysop", "SYSOP-42")) << pane.screen("sysop");
  pane.run("send-keys -t sysop exit Enter");
  ASSERT_TRUE(pane.shows("sysop", "[HOME] For Help")) << pane.screen("sysop");
  read_for(from_door[0], got, 1000);
  close(to_door[1]);
  to_door[1] = -1;
  EXPECT_EQ(zorv->wait(), 0);
  read_for(from_door[0], got, 200);
  for (const char* shells : {"CALLER-42", "SYSOP-42", "Type EXIT", "$ "})
    EXPECT_EQ(got.find(shells), std::string::npos) << "the caller got " << shells << ":\n" << got;
  EXPECT_EQ(pane.screen("sysop").find("CALLER-42"), std::string::npos);
}

TEST_F(SysopPaneTest, WhenTheSysopsTerminalHangsUpTheCallGoesOnWithoutSpinning) {
  start_with_sysop();
  answer_ansi(to_door[1], from_door[0], got);
  ASSERT_TRUE(pane.shows("sysop", "[HOME] For Help")) << pane.screen("sysop");
  const double before = zorv->cpu_seconds();
  pane.run("kill-session -t sysop");  // the sysop's terminal goes away
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  EXPECT_LT(zorv->cpu_seconds() - before, 0.5) << "the key wait spins on the hung-up terminal";
  register_caller(to_door[1], from_door[0], got, "Raven", "\r");
  send_all(to_door[1], "q");
  EXPECT_EQ(zorv->wait(), 0);
  ASSERT_EQ(game.players().size(), 1u);
}

// A board that forks a pty for the door (the caller's pty is its standard input, output,
// error and controlling terminal) and a second pty as LOCAL_CONSOLE: the sysop's shell has
// the console as its controlling terminal, so /dev/tty in it is the sysop's and never the
// caller's, and the caller's hang-up saves him at once and leaves the shell running.
TEST_F(BoardPtyTest, TheSysopsShellHasTheLocalConsoleAsItsTerminal) {
  int console = -1, console_end = -1;
  ASSERT_EQ(openpty(&console, &console_end, nullptr, nullptr, nullptr), 0);
  fcntl(console, F_SETFD, FD_CLOEXEC);
  game.door_cfg("GAP", {std::string("LOCAL_CONSOLE=") + ptsname(console)});
  close(console_end);  // the door opens it itself; nothing else holds it
  zorv = Zorv::on_pty(game.path(), {"door.cfg"}, master, {"TERM=xterm", "SHELL=/bin/sh"});
  std::string sysop;
  answer_ansi(master, master, got);
  register_caller(master, master, got, "Raven", "\r");
  ASSERT_TRUE(read_until(console, sysop, "[HOME] For Help")) << sysop;
  send_all(console,
           "\x1b"
           "d");  // Alt+D
  ASSERT_TRUE(read_until(console, sysop, "Type EXIT to return to the door.....")) << sysop;
  ASSERT_TRUE(read_until(master, got, "Your sysop has dropped to DOS.....")) << got;
  const size_t caller_from = got.size(), sysop_from = sysop.size();
  send_all(console, "echo TTY-$((6*7)) > /dev/tty; head -c 6 /dev/tty; echo READ-$((6*7))\n");
  ASSERT_TRUE(read_until(console, sysop, "TTY-42", 10, sysop_from)) << sysop;
  send_all(master, "caller");  // what the caller types meanwhile is not the shell's
  read_for(master, got, 300);
  send_all(console, "sysop!\n");
  ASSERT_TRUE(read_until(console, sysop, "sysop!READ-42", 10, sysop_from)) << sysop;
  EXPECT_EQ(sysop.find("job control", sysop_from), std::string::npos) << sysop;
  close(master);  // the caller hangs up during the shell
  master = -1;
  EXPECT_EQ(zorv->wait(), 0);
  ASSERT_EQ(game.players().size(), 1u);  // saved
  send_all(console, "echo STILL-$((6*7))\n");
  EXPECT_TRUE(read_until(console, sysop, "STILL-42", 10, sysop_from)) << sysop;
  for (const char* shells : {"TTY-42", "READ-42", "STILL-42", "Type EXIT", "$ "})
    EXPECT_EQ(got.find(shells, caller_from), std::string::npos)
        << "the caller got " << shells << ":\n"
        << got;
  send_all(console, "exit\n");
  close(console);
}

// A LOCAL_CONSOLE terminal nobody reads: its output is held before the door starts.
TEST_F(LogTest, ASysopsTerminalNobodyReadsNeverHoldsTheCallerUp) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  const std::string tty = ptsname(master);
  ASSERT_EQ(tcflow(slave, TCOOFF), 0);  // output suspended, as in a stalled session
  game.door_cfg("GAP", {"LOCAL_CONSOLE=" + tty});
  game.door_sys("Ann Teller");
  start_on_pipes({"TERM=xterm"});
  answer_ansi(to_door[1], from_door[0], got);
  register_caller(to_door[1], from_door[0], got, "Raven", "\r");
  kill(zorv->pid(), SIGTERM);  // and the board's signal ends it at once even then
  EXPECT_EQ(zorv->wait(5), 0);
  ASSERT_EQ(game.players().size(), 1u);
  EXPECT_EQ(board_log(), "");  // the terminal was taken: no complaint about it
  close(slave);
  close(master);
}

}  // namespace
