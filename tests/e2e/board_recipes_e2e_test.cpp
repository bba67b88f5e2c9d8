// End to end: every recipe of docs/boards.md, as it stands there, run the way that kind of
// board runs it. The door file, drop file and command line are read from the page; only
// the example paths under /opt/bbs/, the port numbers and the board's own placeholders
// are filled in for this run.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/caller_testing.h"
#include "tests/e2e/null_modem.h"
#include "tests/e2e/zorv_run.h"
#include "testsupport/socket.h"
#include "testsupport/tmux.h"

#ifndef ZORV_E2E_DIR
#define ZORV_E2E_DIR "tests/e2e"
#endif

namespace {

using Words = std::vector<std::pair<std::string, std::string>>;

std::string boards_page() {
  std::ifstream in(std::string(ZORV_E2E_DIR) + "/../../docs/boards.md");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The fenced block that follows the marker <!-- recipe: NAME --> on the page, without
// its fences; empty when the page has no such recipe.
std::string recipe(const std::string& name) {
  const std::string page = boards_page();
  size_t at = page.find("<!-- recipe: " + name + " -->");
  if (at == std::string::npos) return "";
  size_t open = page.find("```\n", at);
  size_t close = page.find("\n```", open + 4);
  if (open == std::string::npos || close == std::string::npos) return "";
  return page.substr(open + 4, close - open - 4 + 1);  // with the last line's end
}

std::string filled(std::string text, const Words& words) {
  for (const auto& [from, to] : words)
    for (size_t i = text.find(from); i != std::string::npos; i = text.find(from, i + to.size()))
      text.replace(i, from.size(), to);
  return text;
}

// The text between the first and the last double quote: the command inetd gives sh -c.
std::string inetd_command(const std::string& line) {
  size_t first = line.find('"'), last = line.rfind('"');
  return first < last ? line.substr(first + 1, last - first - 1) : "";
}

// A board that offers the door a port to connect back to, on 127.0.0.1.
struct BoardPort {
  BoardPort() : listener(listen_on_loopback(port)) {}
  ~BoardPort() { close(listener); }
  int accept_door() const { return accept_within(listener, 10); }
  int port = -1;
  int listener = -1;
};

class BoardRecipeTest : public testing::Test {
 protected:
  void SetUp() override { signal(SIGPIPE, SIG_IGN); }
  void TearDown() override {
    if (listener_group > 0) kill(-listener_group, SIGTERM);
  }
  // The example paths of the page in this run's game directory. The drop-file
  // directories of boards that pass the drop file on the command line are left as the
  // page has them, so that the test shows the command line's path is the one used.
  Words paths() const {
    std::string dir = game.path().substr(0, game.path().size() - 1);
    return {{"/opt/bbs/doors/zorv/node", game.node()},
            {"/opt/bbs/mystic/temp1", game.node()},
            {"/opt/bbs/nodes/node1", game.node()},
            {"/opt/bbs/doors/zorv", dir},
            {"./zorv ", std::string(zorv_binary()) + " "}};
  }
  void write_door_file(const std::string& kind, const Words& more = {}) {
    std::string text = recipe(kind + " door file");
    ASSERT_FALSE(text.empty()) << "docs/boards.md has no door file for " << kind;
    game.write("zorv.door", filled(filled(text, more), paths()));
  }
  std::string command(const std::string& kind, const Words& board = {}) {
    std::string text = recipe(kind + " command");
    EXPECT_FALSE(text.empty()) << "docs/boards.md has no command for " << kind;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return filled(filled(text, board), paths());
  }
  // A new caller registers; the one player is saved with `alias` once the line goes.
  void register_on(int in, int out, const std::string& enter) {
    answer_ansi(in, out, got);
    register_caller(in, out, got, alias, enter);
  }
  void expect_the_caller_saved() {
    ASSERT_EQ(game.players().size(), 1u) << got;
    EXPECT_EQ(game.players()[0].first, "~!" + alias);
  }
  GameDir game;
  std::string got;
  std::string alias = "Raven";
  pid_t listener_group = -1;
};

TEST_F(BoardRecipeTest, APtyThatIsTheDoorsTerminal) {
  write_door_file("pty");
  game.door_sys("Ann Teller");
  int master = -1;
  auto zorv =
      Zorv::shell_on_pty(command("pty", {{"{dropFilePath}", game.node() + "DOOR.SYS"}}), master);
  register_on(master, master, "\r");
  close(master);  // the board's hang-up
  EXPECT_EQ(zorv->wait(), 0);
  expect_the_caller_saved();
  EXPECT_EQ(got.find("[HOME] For Help"), std::string::npos);  // no status line on the line
}

TEST_F(BoardRecipeTest, ASocketHandedOverInDoor32Sys) {
  write_door_file("socket");
  game.door32_sys(2, 5, "Jo March");
  const auto [client, accepted] = loopback_pair();
  ASSERT_GE(accepted, 0);
  auto zorv = Zorv::shell(command("socket"), {{5, accepted}});
  close(accepted);
  register_on(client, client, std::string("\r\0", 2));  // a telnet client's Enter
  close(client);
  EXPECT_EQ(zorv->wait(), 0);
  expect_the_caller_saved();
  EXPECT_EQ(got.substr(0, 6), "\xff\xfb\x01\xff\xfb\x03");  // it spoke telnet: WILL ECHO, SGA
}

TEST_F(BoardRecipeTest, APortTheDoorConnectsBackTo) {
  write_door_file("connect");
  game.door32_sys(2, -1, "Jo March");
  BoardPort board;
  ASSERT_GT(board.port, 0);
  auto zorv = Zorv::shell(command("connect", {{"{dropFilePath}", game.node() + "door32.sys"},
                                              {"{srvPort}", std::to_string(board.port)}}),
                          {});
  int line = board.accept_door();
  ASSERT_GE(line, 0) << "the door did not connect back";
  register_on(line, line, "\r");
  close(line);
  EXPECT_EQ(zorv->wait(), 0);
  expect_the_caller_saved();
}

TEST_F(BoardRecipeTest, ASocatListener) {
  if (system("command -v socat >/dev/null") != 0) GTEST_SKIP() << "socat is not installed";
  write_door_file("listener");
  game.write("node/door32.sys", recipe("listener drop file"));
  int port = free_port();
  auto socat = Zorv::shell(command("listener", {{"2323", std::to_string(port)}}), {});
  listener_group = socat->pid();
  ASSERT_TRUE(eventually([&] { return listening(port); })) << "socat does not listen";
  const int client = connect_to(port);
  ASSERT_GE(client, 0);
  register_on(client, client, std::string("\r\0", 2));
  close(client);
  EXPECT_TRUE(eventually([&] { return game.players().size() == 1; })) << got;
  expect_the_caller_saved();
}

TEST_F(BoardRecipeTest, AnInetdLine) {
  write_door_file("listener");
  game.write("node/door32.sys", recipe("listener drop file"));
  std::string inetd = command("inetd");
  ASSERT_NE(inetd.find(" stream tcp nowait "), std::string::npos) << inetd;
  const auto [client, accepted] = loopback_pair();
  ASSERT_GE(accepted, 0);
  // inetd gives the accepted socket as standard input, output and error.
  auto zorv = Zorv::shell(inetd_command(inetd), {{0, accepted}, {1, accepted}, {2, accepted}});
  close(accepted);
  register_on(client, client, std::string("\r\0", 2));
  close(client);
  EXPECT_EQ(zorv->wait(), 0);
  expect_the_caller_saved();
}

TEST_F(BoardRecipeTest, ASerialLine) {
  if (!NullModem::available()) GTEST_SKIP() << "socat is not installed";
  auto cable = std::make_unique<NullModem>(game.path());
  ASSERT_GE(cable->caller, 0);
  write_door_file("serial", {{"/dev/ttyUSB0", cable->door_device}});
  game.door_sys("Bo Pike", 9600);
  auto zorv = Zorv::shell(command("serial"), {});
  register_on(cable->caller, cable->caller, "\r");
  cable.reset();  // the cable cut: carrier lost
  EXPECT_EQ(zorv->wait(), 0);
  expect_the_caller_saved();
}

}  // namespace
