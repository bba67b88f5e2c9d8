// The door server as callers meet it: the real zorv-server on 127.0.0.1 in a ready game
// directory, telnet callers on raw sockets who log in, make accounts, register players
// and play, and the real zorv that the server starts for each on his node.
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/e2e/caller_testing.h"
#include "testsupport/process.h"
#include "testsupport/socket.h"
#include "testsupport/tmux.h"

namespace {

// A caller on a raw telnet socket. The server and the door both speak telnet; what is
// looked for is the text between their commands, which a raw socket shows as it is.
class Caller {
 public:
  explicit Caller(int port) : fd(connect_to(port)) {}
  ~Caller() { hang_up(); }
  // Waits for `text` after what was already seen, then types `keys`.
  bool at(const std::string& text, const std::string& keys = "") {
    if (!read_until(fd, got, text, 20, seen)) return false;
    seen = got.find(text, seen) + text.size();
    if (!keys.empty()) send_all(fd, keys);
    return true;
  }
  bool new_account(const std::string& name, const std::string& password) {
    return at("Your name", name + "\r\n") && at("Make one (Y/N)? ", "y\r\n") &&
           at("Choose a password: ", password + "\r\n") &&
           at("The same password again: ", password + "\r\n");
  }
  bool log_in(const std::string& name, const std::string& password) {
    return at("Your name", name + "\r\n") && at("Password: ", password + "\r\n");
  }
  // From the door's ANSI query to the village, as a new player.
  void register_and_enter(const std::string& alias) {
    ASSERT_TRUE(at(kQuery, "\x1b[24;80R")) << got;
    ASSERT_TRUE(at("ZORV ")) << got;
    register_caller(fd, fd, got, alias, "\r");
    seen = got.size();
    send_all(fd, "p");
    ASSERT_TRUE(at("The village square")) << got;
    ASSERT_TRUE(at(kMenu)) << got;
  }
  void hang_up() {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  int fd;
  std::string got;
  size_t seen = 0;
};

class ServerTest : public ::testing::Test {
 protected:
  void start(int players) {
    port = free_port();
    server = std::make_unique<ChildProcess>(
        game.path(),
        std::vector<std::string>{ZORV_SERVER_BINARY, "--listen", "127.0.0.1", "--telnet",
                                 std::to_string(port), "--players", std::to_string(players),
                                 "--door", ZORV_DOOR_BINARY},
        std::vector<std::pair<int, int>>{});
    for (int i = 0; i < 200 && !listening(port); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(listening(port));
  }
  // Waits until the server's log holds `text` `times` times.
  bool logged(const std::string& text, int times = 1) {
    for (int i = 0; i < 400; ++i) {
      std::string log = game.read("zorv-server.log");
      int n = 0;
      for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
      if (n >= times) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  std::vector<std::string> player_names() const {
    std::vector<std::string> names;
    for (const auto& [alias, name] : game.players()) names.push_back(name);
    return names;
  }
  GameDir game;
  int port = 0;
  std::unique_ptr<ChildProcess> server;
};

TEST_F(ServerTest, TwoCallersPlayOneHangsUpBothAreSavedAndTheNodesAreFreed) {
  start(2);
  Caller ann(port), bob(port);
  ASSERT_TRUE(ann.new_account("Ann", "ann-pass")) << ann.got;
  ann.register_and_enter("Annie");
  ASSERT_TRUE(bob.new_account("Bob", "bob-pass")) << bob.got;
  bob.register_and_enter("Bobby");

  // Both nodes are held: a third caller gets his account but no node.
  {
    Caller cid(port);
    ASSERT_TRUE(cid.new_account("Cid", "cid-pass")) << cid.got;
    ASSERT_TRUE(cid.at("The game is full: 2 callers are playing right now.")) << cid.got;
  }
  // The drop file the door read on node 1: telnet, the socket as descriptor 3, Ann.
  EXPECT_EQ(game.read("nodes/1/DOOR32.SYS"),
            "2\n3\n38400\nZorv Server\n1\nAnn\nAnn\n10\n120\n1\n1\n");

  // Ann walks into the hills and looks for a fight; her line drops in the middle.
  send_all(ann.fd, "h");
  ASSERT_TRUE(ann.at("Press any key", " ")) << ann.got;  // under the hills' picture
  ASSERT_TRUE(ann.at("o further in the hills")) << ann.got;
  ASSERT_TRUE(ann.at(kMenu, "g")) << ann.got;
  read_for(ann.fd, ann.got, 500);
  ann.hang_up();
  // Bob quits the game as a caller does.
  send_all(bob.fd, "q");
  ASSERT_TRUE(bob.at("go to sleep", " ")) << bob.got;
  ASSERT_TRUE(logged("from 127.0.0.1 ended", 2)) << game.read("zorv-server.log");
  bob.hang_up();

  EXPECT_FALSE(server->ended()) << "the server goes on";
  std::vector<std::string> names = player_names();
  EXPECT_NE(std::find(names.begin(), names.end(), "Ann"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "Bob"), names.end());

  // Both nodes are free again: Ann and Bob come back to their characters.
  Caller ann2(port), bob2(port);
  ASSERT_TRUE(ann2.log_in("ann", "ann-pass")) << ann2.got;
  ASSERT_TRUE(ann2.at(kQuery, "\x1b[24;80R")) << ann2.got;
  ASSERT_TRUE(bob2.log_in("Bob", "bob-pass")) << bob2.got;
  ASSERT_TRUE(bob2.at(kQuery, "\x1b[24;80R")) << bob2.got;
  std::string log = game.read("zorv-server.log");
  EXPECT_NE(log.find("node 1: Ann from 127.0.0.1 ended (exit code"), std::string::npos) << log;
  EXPECT_NE(log.find("node 2: Bob from 127.0.0.1 ended (exit code"), std::string::npos) << log;
  EXPECT_NE(log.find("game full: Cid from 127.0.0.1 turned away"), std::string::npos) << log;
  for (const char* secret : {"ann-pass", "bob-pass", "cid-pass"}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    EXPECT_EQ(game.read("accounts.dat").find(secret), std::string::npos) << secret;
  }
}

// A star before the name at the login: the node's door sends plain text for a screen
// reader, the opening picture as the one line that names it.
TEST_F(ServerTest, AStarBeforeTheNameGivesTheCallerPlainText) {
  start(2);
  Caller dee(port);
  ASSERT_TRUE(dee.new_account("*Dee", "dee-pass")) << dee.got;
  ASSERT_TRUE(dee.at(kQuery, "\x1b[24;80R")) << dee.got;
  ASSERT_TRUE(dee.at("Zorv, a game of knights and quests")) << dee.got;
  EXPECT_NE(game.read("nodes/1/door.cfg").find("ACCESSIBLE=YES\n"), std::string::npos);
  EXPECT_NE(game.read("nodes/1/DOOR32.SYS").find("\nDee\nDee\n"), std::string::npos);
  const std::string opening = dee.got.substr(dee.got.find("Zorv, a game of knights"));
  for (const char c : opening)
    EXPECT_FALSE(static_cast<unsigned char>(c) >= 0xB0 && static_cast<unsigned char>(c) <= 0xDF)
        << "art reached the caller";
}

TEST_F(ServerTest, SigtermHangsUpEveryNodeSavesItsCallerAndExitsCleanly) {
  start(4);
  Caller ann(port);
  ASSERT_TRUE(ann.new_account("Ann", "pw")) << ann.got;
  ann.register_and_enter("Annie");
  Caller late(port);  // still at the login when the server stops
  ASSERT_TRUE(late.at("Your name")) << late.got;
  std::string log = game.read("zorv-server.log");
  size_t at = log.find("started (process ");
  ASSERT_NE(at, std::string::npos) << log;
  pid_t door = std::stoi(log.substr(at + 17));

  server->signal(SIGTERM);
  EXPECT_EQ(server->wait(30), 0);
  EXPECT_EQ(kill(door, 0), -1) << "the door has ended and been reaped";
  EXPECT_FALSE(read_until(ann.fd, ann.got, "never sent", 5)) << "the line is closed";
  EXPECT_FALSE(read_until(late.fd, late.got, "never sent", 5));
  EXPECT_FALSE(listening(port));
  std::vector<std::string> names = player_names();
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0], "Ann");
  log = game.read("zorv-server.log");
  EXPECT_NE(log.find("node 1: Ann from 127.0.0.1 ended (exit code"), std::string::npos) << log;
  EXPECT_NE(log.find("stopped"), std::string::npos) << log;
}

TEST_F(ServerTest, AnAddressGetsAtMostFourConnectionsAtOnce) {
  start(4);
  std::vector<std::unique_ptr<Caller>> callers;
  for (int i = 0; i < 4; ++i) {
    callers.push_back(std::make_unique<Caller>(port));
    ASSERT_TRUE(callers.back()->at("Your name")) << i;
  }
  Caller fifth(port);
  ASSERT_TRUE(fifth.at("Too many connections from your address")) << fifth.got;
  callers[0]->hang_up();
  ASSERT_TRUE(logged("connection from 127.0.0.1 closed"));
  Caller sixth(port);
  EXPECT_TRUE(sixth.at("Your name")) << sixth.got;
}

// A caller's real terminal: Debian's telnet client in tmux. The server's login puts it in
// character mode with the server's echo, so the password never shows, and the door then
// takes over the same connection.
TEST_F(ServerTest, ARealTelnetClientLogsInWithoutShowingThePasswordAndPlays) {
  if (system("command -v tmux >/dev/null && command -v telnet >/dev/null") != 0)
    GTEST_SKIP() << "tmux or telnet is not installed";
  start(2);
  Tmux tmux(game.path() + "tmux.sock");
  std::ofstream(game.path() + "tmux.conf") << "set -g status off\n";
  tmux.run("-f " + game.path() +
           "tmux.conf new-session -d -x 80 -y 25 -s caller 'env TERM=xterm telnet 127.0.0.1 " +
           std::to_string(port) + "'");
  auto keys = [&](const std::string& k) { tmux.run("send-keys -t caller " + k); };
  // Each step: what the caller's screen shows, then the keys he types.
  using Steps = std::vector<std::pair<std::string, std::string>>;
  const auto play = [&](const Steps& steps) {
    for (const auto& [shown, typed] : steps) {
      if (!tmux.shows("caller", shown)) return "no \"" + shown + "\" on\n" + tmux.screen("caller");
      if (!typed.empty()) keys(typed);
    }
    return std::string();
  };
  ASSERT_EQ(play({{"Your name", "Quill Enter"},
                  {"Make one (Y/N)?", "y Enter"},
                  {"Choose a password:", "hush-hush Enter"},
                  {"The same password again:", "hush-hush Enter"},
                  // tmux answers the door's ANSI query itself, as a caller's terminal does.
                  {"ZORV ", ""}}),
            "");
  std::string history = tmux.run("capture-pane -p -S - -t caller");
  EXPECT_EQ(history.find("hush"), std::string::npos) << history;
  ASSERT_EQ(play({{"ZORV ", "Space Space"},
                  {"Do you want to play y/n >", "y"},
                  {"Enter an alias to use for the game >", "Quillon Enter"},
                  {"Is this what you want ? Y/N >", "y m"},
                  {"Enter selection ? >", "p"},
                  {"The village square", "q"},
                  {"go to sleep", "Enter"}}),
            "");
  ASSERT_TRUE(logged("node 1: Quill from 127.0.0.1 ended (exit code 0)"))
      << game.read("zorv-server.log");
  tmux.run("kill-server");
  std::vector<std::string> names = player_names();
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0], "Quill");
}

// zorv-server run once with `args` in `game`: its exit code and what it printed.
std::pair<int, std::string> server_command(const GameDir& game, std::vector<std::string> args) {
  args.insert(args.begin(), ZORV_SERVER_BINARY);
  int out[2];
  if (pipe(out) != 0) return {-1, ""};
  ChildProcess run(game.path(), args, {{1, out[1]}});
  close(out[1]);
  std::string text;
  read_until(out[0], text, "never printed", 10);
  close(out[0]);
  return {run.wait(), text};
}

TEST(ServerCommandLine, CheckLooksAtTheDoorTheFilesAndThePort) {
  int busy_port = 0;
  int busy = listen_on_loopback(busy_port);
  ASSERT_GE(busy, 0);
  struct Case {
    const char* what;
    std::string accounts;  // accounts.dat, none when empty
    int port;
    std::string door;
    int code;
    const char* shown;
  };
  const Case cases[] = {
      {"all well", "", 0, ZORV_DOOR_BINARY, 0, "All checks passed."},
      {"a line that is no account", "Ann secret\n", 0, ZORV_DOOR_BINARY, 1,
       "accounts.dat line 1: not a name"},
      {"the port is taken", "", busy_port, ZORV_DOOR_BINARY, 1, "FAIL  telnet: 127.0.0.1 port"},
      {"no door", "", 0, "/nonexistent/zorv", 1, "FAIL  the door /nonexistent/zorv cannot be run"},
  };
  for (const Case& c : cases) {
    GameDir game;
    if (!c.accounts.empty()) game.write("accounts.dat", c.accounts);
    int port = c.port ? c.port : free_port();
    auto [code, text] = server_command(game, {"--check", "--listen", "127.0.0.1", "--telnet",
                                              std::to_string(port), "--door", c.door});
    EXPECT_EQ(code, c.code) << c.what << "\n" << text;
    EXPECT_NE(text.find(c.shown), std::string::npos) << c.what << "\n" << text;
    EXPECT_EQ(access((game.path() + "zorv-server.log").c_str(), F_OK), -1) << "nothing is written";
  }
  close(busy);
}

TEST(ServerCommandLine, HelpSaysWhereAccountsLiveAndRemovalWorks) {
  GameDir game;
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  {
    ChildProcess help(game.path(), {ZORV_SERVER_BINARY, "--help"}, {{1, out[1]}});
    close(out[1]);
    std::string text;
    read_until(out[0], text, "never", 5);
    close(out[0]);
    EXPECT_EQ(help.wait(), 0);
    EXPECT_NE(text.find("accounts.dat"), std::string::npos) << text;
    EXPECT_NE(text.find("--remove-account NAME"), std::string::npos) << text;
  }
  game.write("accounts.dat", "Amy\t$argon2id$v=19$m=65536,t=2,p=1$x$y\nBeth\t$argon2id$v=19$z\n");
  struct Case {
    const char* name;
    int code;
    const char* left;
  };
  for (const Case& c : {Case{"AMY", 0, "Beth\t$argon2id$v=19$z\n"},
                        Case{"Amy", 1, "Beth\t$argon2id$v=19$z\n"}, Case{"beth", 0, ""}}) {
    ChildProcess remove(game.path(), {ZORV_SERVER_BINARY, "--remove-account", c.name}, {});
    EXPECT_EQ(remove.wait(), c.code) << c.name;
    EXPECT_EQ(game.read("accounts.dat"), c.left) << c.name;
  }
}

}  // namespace
