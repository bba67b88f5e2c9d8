// End to end: the real zorv program on each kind of line a board gives it. Every test
// plays the caller's side: it reads what zorv sends and types what a caller would.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "tests/e2e/caller_testing.h"
#include "tests/e2e/null_modem.h"
#include "tests/e2e/zorv_run.h"
#include "testsupport/socket.h"

namespace {

// Every line feed the door sends is followed by a carriage return.
bool line_feeds_have_returns(const std::string& s) {
  for (size_t i = s.find('\n'); i != std::string::npos; i = s.find('\n', i + 1))
    if (i + 1 >= s.size() || s[i + 1] != '\r') return false;
  return true;
}

class LineTest : public testing::Test {
 protected:
  void SetUp() override { signal(SIGPIPE, SIG_IGN); }
  GameDir game;
};

// The caller on standard input and output, as Linux boards run native doors.
class StdioLineTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    ASSERT_EQ(pipe2(to_door, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(from_door, O_CLOEXEC), 0);
    game.door_cfg("GAP");
    game.door_sys("Ann Teller");
  }
  void TearDown() override {
    for (int fd : {to_door[0], to_door[1], from_door[0], from_door[1]})
      if (fd >= 0) close(fd);
  }
  std::unique_ptr<Zorv> start() {
    auto z = std::make_unique<Zorv>(
        game.path(), std::vector<std::string>{"door.cfg"},
        std::vector<std::pair<int, int>>{{0, to_door[0]}, {1, from_door[1]}});
    close(to_door[0]);
    close(from_door[1]);
    to_door[0] = from_door[1] = -1;
    return z;
  }
  void hang_up() {
    close(to_door[1]);
    to_door[1] = -1;
  }
  int to_door[2] = {-1, -1}, from_door[2] = {-1, -1};
};

TEST_F(StdioLineTest, AnsiCallerRegistersAndClosingTheInputSavesHim) {
  auto zorv = start();
  std::string got;
  ASSERT_TRUE(read_until(from_door[0], got, kQuery));
  EXPECT_EQ(got.substr(0, kQuery.size()), kQuery);  // nothing goes before the query
  send_all(to_door[1], "\x1b[24;80R");
  ASSERT_TRUE(read_until(from_door[0], got, "ZORV "));
  register_caller(to_door[1], from_door[0], got, "Raven", "\r");
  EXPECT_NE(got.find("\x1b[0;32m(I)nstructions (P)lay\n\r"),
            std::string::npos);  // colours unchanged
  EXPECT_TRUE(line_feeds_have_returns(got));
  hang_up();
  EXPECT_EQ(zorv->wait(), 0);
  ASSERT_EQ(game.players().size(), 1u);
  EXPECT_EQ(game.players()[0].first, "~!Raven");
  EXPECT_EQ(game.players()[0].second, "Ann Teller");
}

// Boards end a hung-up door with SIGHUP (then SIGTERM and SIGKILL a few seconds later).
TEST_F(StdioLineTest, HangUpSignalSavesThePlayer) {
  auto zorv = start();
  std::string got;
  ASSERT_TRUE(read_until(from_door[0], got, kQuery));
  send_all(to_door[1], "\x1b[24;80R");
  ASSERT_TRUE(read_until(from_door[0], got, "ZORV "));
  register_caller(to_door[1], from_door[0], got, "Wren", "\r");
  kill(zorv->pid(), SIGHUP);
  EXPECT_EQ(zorv->wait(), 0);
  ASSERT_EQ(game.players().size(), 1u);
  EXPECT_EQ(game.players()[0].first, "~!Wren");
}

// A caller behind a raw listener (nc, line-mode telnet) ends his lines with CR LF: the LF
// must not answer "Is this what you want ? Y/N" (which then asks again).
TEST_F(StdioLineTest, CrLfIsOneEnter) {
  auto zorv = start();
  std::string got;
  answer_ansi(to_door[1], from_door[0], got);
  register_caller(to_door[1], from_door[0], got, "Lark", "\r\n");
  size_t asked = 0;
  for (size_t at = got.find("Is this what you want"); at != std::string::npos;
       at = got.find("Is this what", at + 1))
    ++asked;
  EXPECT_EQ(asked, 1u) << got;
  hang_up();
  EXPECT_EQ(zorv->wait(), 0);
  ASSERT_EQ(game.players().size(), 1u);
  EXPECT_EQ(game.players()[0].first, "~!Lark");
}

// A caller who closes only his side of the door's output is gone at the next key wait,
// not after the three idle minutes.
TEST_F(StdioLineTest, ClosingOnlyTheReadingSideIsAHangUp) {
  auto zorv = start();
  std::string got;
  answer_ansi(to_door[1], from_door[0], got);
  register_caller(to_door[1], from_door[0], got, "Finch", "\r");
  close(from_door[0]);
  from_door[0] = -1;
  EXPECT_EQ(zorv->wait(5), 0);
  ASSERT_EQ(game.players().size(), 1u);
  EXPECT_EQ(game.players()[0].first, "~!Finch");
}

TEST_F(StdioLineTest, SilentTerminalGetsPlainScreens) {
  auto zorv = start();
  std::string got;
  ASSERT_TRUE(read_until(from_door[0], got, kQuery));
  ASSERT_TRUE(read_until(from_door[0], got, "ZORV opening plain"));  // after the 3-second wait
  send_all(to_door[1], "  ");
  ASSERT_TRUE(read_until(from_door[0], got, "Do you want to play y/n >"));
  EXPECT_EQ(got.find('\x1b', kQuery.size()), std::string::npos) << got;
  EXPECT_NE(got.find('\f'), std::string::npos);  // the screen is cleared with a form feed
  hang_up();
  EXPECT_EQ(zorv->wait(), 0);
  EXPECT_TRUE(game.read("userbase.dat").empty());  // a caller who never registered leaves nothing
  EXPECT_TRUE(game.players().empty());
}

// A telnet client strips the protocol: what is left is what the caller's screen shows.
std::string without_telnet(const std::string& s, int& commands) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (static_cast<unsigned char>(s[i]) != 0xff) {
      out.push_back(s[i]);
    } else if (i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xff) {
      out.push_back(s[++i]);
    } else {
      ++commands;
      i += 2;  // IAC, a command, an option
    }
  }
  return out;
}

TEST_F(LineTest, TelnetSocketFromDoor32SysPlaysARegistration) {
  const auto [client, accepted] = loopback_pair();
  ASSERT_GE(accepted, 0);
  // The client speaks first: it wants the server to echo, and offers its window size
  // and terminal type.
  send_all(client, "\xff\xfd\x01\xff\xfd\x03\xff\xfb\x1f\xff\xfb\x18");

  game.door_cfg("DOOR32");
  game.door32_sys(2, 5, "Jo March");
  Zorv zorv(game.path(), {"door.cfg"}, {{5, accepted}});
  close(accepted);
  std::string wire;
  ASSERT_TRUE(read_until(client, wire, kQuery));
  EXPECT_EQ(wire.substr(0, 6), "\xff\xfb\x01\xff\xfb\x03");  // WILL ECHO, WILL SGA
  EXPECT_NE(wire.find("\xff\xfe\x1f"), std::string::npos);   // DONT NAWS
  EXPECT_NE(wire.find("\xff\xfe\x18"), std::string::npos);   // DONT TTYPE
  send_all(client, "\x1b[24;80R");
  ASSERT_TRUE(read_until(client, wire, "ZORV "));
  // An alias typed with a telnet command in the middle and CR NUL for Enter.
  register_caller(client, client, wire, std::string("Ra\xff\xf1ven"), std::string("\r\0", 2));
  close(client);
  EXPECT_EQ(zorv.wait(), 0);
  int commands = 0;
  std::string screen = without_telnet(wire, commands);
  EXPECT_EQ(commands, 4);  // the two offers and the two refusals, nothing more
  EXPECT_EQ(screen.find('\xff'), std::string::npos);
  ASSERT_EQ(game.players().size(), 1u);
  EXPECT_EQ(game.players()[0].first, "~!Raven");
  EXPECT_EQ(game.players()[0].second, "Jo March");
}

// Every TCP line the door writes to sends at once (TCP_NODELAY): a DOOR32.SYS socket, and
// standard input and output on a socket as inetd and socat start a door. The test keeps
// the door's end of the socket open too, and so sees the option the door set on it.
TEST_F(LineTest, TcpLinesSendWithoutDelay) {
  for (bool door32 : {true, false}) {
    SCOPED_TRACE(door32 ? "DOOR32.SYS socket" : "standard input and output on a socket");
    GameDir dir;
    const auto [client, accepted] = loopback_pair();
    ASSERT_GE(accepted, 0);
    if (door32) {
      dir.door_cfg("DOOR32");
      dir.door32_sys(2, 5, "Jo March");
    } else {
      dir.door_cfg("GAP");
      dir.door_sys("Jo March");
    }
    Zorv zorv(dir.path(), {"door.cfg"},
              door32 ? std::vector<std::pair<int, int>>{{5, accepted}}
                     : std::vector<std::pair<int, int>>{{0, accepted}, {1, accepted}});
    std::string wire;
    ASSERT_TRUE(read_until(client, wire, kQuery));
    int no_delay = 0;
    socklen_t len = sizeof no_delay;
    ASSERT_EQ(getsockopt(accepted, IPPROTO_TCP, TCP_NODELAY, &no_delay, &len), 0);
    EXPECT_EQ(no_delay, 1);
    close(accepted);
    close(client);
    EXPECT_EQ(zorv.wait(), 0);
  }
}

// socat's pseudo-terminal pair stands in for a null-modem cable.
class SerialLineTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    if (!NullModem::available()) GTEST_SKIP() << "socat is not installed";
    cable = std::make_unique<NullModem>(game.path());
    ASSERT_GE(cable->caller, 0);
    door_device = cable->door_device;
    caller = cable->caller;
  }
  void cable_cut() { cable.reset(); }
  std::unique_ptr<NullModem> cable;
  std::string door_device;
  int caller = -1;
};

TEST_F(SerialLineTest, XoffPausesTheDoorAndXonResumesIt) {
  game.door_cfg("GAP", {"CONNECTION=" + door_device});
  game.door_sys("Bo Pike", 9600);
  Zorv zorv(game.path(), {"door.cfg"}, {});
  std::string got;
  ASSERT_TRUE(read_until(caller, got, kQuery));
  // The answer, then XOFF: the door sends its opening screen a second after the answer's
  // last byte, without any further key (which would end the pause).
  send_all(caller, "\x1b[24;80R\x13");
  read_for(caller, got, 2500);
  EXPECT_EQ(got.find("ZORV "), std::string::npos) << "sent while paused";
  send_all(caller, "\x11");
  ASSERT_TRUE(read_until(caller, got, "ZORV "));
  size_t from = got.size();
  send_all(caller, "  ");
  ASSERT_TRUE(read_until(caller, got, "Do you want to play y/n >", 10, from));
  send_all(caller, "y");
  ASSERT_TRUE(read_until(caller, got, "Enter an alias to use for the game >", 10, from));
  send_all(caller, "Pi\x13\x11ke\r");
  ASSERT_TRUE(read_until(caller, got, "Is this what you want ? Y/N >", 10, from));
  send_all(caller, "y");
  ASSERT_TRUE(read_until(caller, got, "M/F", 10, from));
  send_all(caller, "m");
  ASSERT_TRUE(read_until(caller, got, kMenu, 10, from));
  send_all(caller, "\x13");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  cable_cut();  // carrier lost while paused: the door must not wait for an XON for ever
  EXPECT_EQ(zorv.wait(), 0);
  ASSERT_EQ(game.players().size(), 1u);
  EXPECT_EQ(game.players()[0].first, "~!Pike");
}

// A caller's real terminal: Debian's telnet client inside tmux, zorv behind socat as an
// inetd-style telnet door (the accepted socket is zorv's standard input and output, and
// DOOR32.SYS names handle 0).
class TerminalLineTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    if (system(
            "command -v tmux >/dev/null && command -v telnet >/dev/null && command -v socat >/dev/null") !=
        0)
      GTEST_SKIP() << "tmux, telnet or socat is not installed";
    port = free_port();
    game.door_cfg("DOOR32");
    game.door32_sys(2, 0, "Jo March");
    socat_ = fork();
    if (socat_ == 0) {
      if (chdir(game.path().c_str()) != 0) _exit(127);
      setsid();
      int null_fd = open("/dev/null", O_RDWR);
      for (int fd : {0, 1, 2}) dup2(null_fd, fd);
      setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
      std::string listen = "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr";
      std::string exec = std::string("EXEC:") + zorv_binary() + " door.cfg,nofork";
      execlp("socat", "socat", listen.c_str(), exec.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_TRUE(eventually([&] { return listening(port); })) << "socat does not listen";
  }
  // The caller dials in: `terminal` followed by the telnet client's host and port runs in
  // the tmux pane.
  void call(const std::string& terminal = "env TERM=xterm telnet") {
    std::ofstream(game.path() + "tmux.conf") << "set -g status off\n";
    tmux("-f " + game.path() + "tmux.conf new-session -d -x 80 -y 25 -s caller '" + terminal +
         " 127.0.0.1 " + std::to_string(port) + "'");
  }
  void TearDown() override {
    tmux("kill-server");
    if (socat_ > 0) {
      kill(socat_, SIGTERM);
      waitpid(socat_, nullptr, 0);
    }
  }
  std::string tmux(const std::string& args) const { return server.run(args); }
  std::string screen() const { return server.screen("caller"); }
  bool shows(const std::string& text) const { return server.shows("caller", text); }
  void keys(const std::string& k) const { tmux("send-keys -t caller " + k); }
  Tmux server{game.path() + "tmux.sock"};
  int port = 0;
  pid_t socat_ = -1;
};

TEST_F(TerminalLineTest, TheCallerSeesTheOpeningMenuAndTheVillage) {
  call();
  // tmux answers the ANSI query itself, as a caller's terminal does.
  ASSERT_TRUE(shows("ZORV ")) << screen();
  keys("Space Space");
  ASSERT_TRUE(shows("Do you want to play y/n >")) << screen();
  keys("y");
  ASSERT_TRUE(shows("Enter an alias to use for the game >")) << screen();
  keys("Quill Enter");
  ASSERT_TRUE(shows("Is this what you want ? Y/N >")) << screen();
  keys("y m");
  ASSERT_TRUE(shows("Enter selection ? >")) << screen();
  std::string menu = screen();
  EXPECT_NE(menu.find("(I)nstructions (P)lay"), std::string::npos) << menu;
  EXPECT_NE(menu.find("(Q)uit to the Line Test BBS"), std::string::npos) << menu;
  EXPECT_EQ(menu.find("Trying 127.0.0.1"), std::string::npos) << "the screen was not cleared";
  keys("p");
  ASSERT_TRUE(shows("The village square")) << screen();
  keys("q");
  ASSERT_TRUE(shows("go to sleep")) << screen();
  keys("Enter");
  ASSERT_TRUE(shows("Returning to Line Test BBS")) << screen();
  ASSERT_TRUE(eventually([&] { return game.players().size() == 1; })) << screen();
  EXPECT_EQ(game.players()[0].first, "~!Quill");
}

// The opening screens with a box and two shades in code page 437, as the installation's
// artwork is drawn; written before the caller dials in.
void box_screens(const GameDir& game) {
  for (const char* name : {"ZORVOPEN.ANS", "zorv1.ans", "zorv2.ans", "zorv3.ans"})
    game.write(
        name, "\x1b[1;33m\xC9\xCD\xCD\xBB\r\n\xBA\xB0\xB1\xBA\r\n\xC8\xCD\xCD\xBC ZORV\x1b[0m\r\n");
}

const std::string kBoxShown =
    "\u2554\u2550\u2550\u2557\n\u2551\u2591\u2592\u2551\n\u255A\u2550\u2550\u255D ZORV";

// A telnet client in a UTF-8 locale: the door finds it shows UTF-8 and sends the box so.
TEST_F(TerminalLineTest, AUtf8TerminalShowsTheOpeningBoxRight) {
  box_screens(game);
  call("env LANG=C.UTF-8 TERM=xterm telnet");
  ASSERT_TRUE(shows(kBoxShown)) << screen();
  EXPECT_EQ(screen().find("\u00E2"), std::string::npos) << "the probe's character was erased";
}

// The same client behind a code page 437 terminal: the probe's character takes two
// columns there, and the door sends the box in CP437 as it is written.
TEST_F(TerminalLineTest, ACp437TerminalShowsTheOpeningBoxRight) {
  box_screens(game);
  call(std::string("env LANG=C.UTF-8 TERM=xterm python3 ") + ZORV_E2E_DIR +
       "/cp437_terminal.py telnet");
  ASSERT_TRUE(shows(kBoxShown)) << screen();
  EXPECT_EQ(screen().find("\u251C\u00F3"), std::string::npos)
      << "the probe's characters were erased";
}

}  // namespace
