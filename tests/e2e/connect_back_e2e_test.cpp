// End to end: a board that gives the door a port to connect back to (ENiGMA's socket
// mode: DOOR32.SYS with handle -1 and a port on 127.0.0.1 passed on the command line).
// A listening socket in the test plays the board.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/e2e/caller_testing.h"
#include "tests/e2e/zorv_run.h"
#include "testsupport/socket.h"

namespace {

class ConnectBackLineTest : public testing::Test {
 protected:
  void SetUp() override {
    signal(SIGPIPE, SIG_IGN);
    int port = -1;
    listener = listen_on_loopback(port);
    ASSERT_GE(listener, 0);
    address = "127.0.0.1:" + std::to_string(port);
  }
  void TearDown() override {
    for (int fd : {listener, door}) {
      if (fd >= 0) close(fd);
    }
  }
  // The door's connection, once it has come (at most ten seconds).
  bool door_connects() {
    door = accept_within(listener, 10);
    return door >= 0;
  }
  GameDir game;
  int listener = -1, door = -1;
  std::string address;
};

// Telnet when DOOR32.SYS says the caller is on telnet; plain bytes for a board whose
// drop file says nothing of telnet. The board closing the port is the caller's hang-up.
struct BoardCase {
  const char* name;
  bool door32;
  bool on_command_line;  // --connect; else CONNECTION= in the door file
  bool telnet;
};

void PrintTo(const BoardCase& c, std::ostream* os) { *os << c.name; }

class ConnectBackBoardTest : public ConnectBackLineTest,
                             public testing::WithParamInterface<BoardCase> {};

TEST_P(ConnectBackBoardTest, PlaysARegistrationOverTheBoardsPort) {
  const BoardCase& c = GetParam();
  std::vector<std::string> args = {"door.cfg"};
  if (c.on_command_line) {
    // The door file names another port: the command line's is the one used.
    game.door_cfg(c.door32 ? "DOOR32" : "GAP", {"CONNECTION=127.0.0.1:1"});
    args.insert(args.end(), {"--connect", address});
  } else {
    game.door_cfg(c.door32 ? "DOOR32" : "GAP", {"CONNECTION=" + address});
  }
  if (c.door32)
    game.door32_sys(2, -1, "Jo March");
  else
    game.door_sys("Jo March");
  Zorv zorv(game.path(), args, {});
  ASSERT_TRUE(door_connects());
  std::string wire;
  ASSERT_TRUE(read_until(door, wire, kQuery)) << wire;
  const std::string before_query = wire.substr(0, wire.find(kQuery));
  EXPECT_EQ(before_query, c.telnet ? "\xff\xfb\x01\xff\xfb\x03" : "");  // WILL ECHO, WILL SGA
  send_all(door, "\x1b[24;80R");
  ASSERT_TRUE(read_until(door, wire, "ZORV "));
  register_caller(door, door, wire, "Raven", c.telnet ? std::string("\r\0", 2) : "\r");
  close(door);
  door = -1;
  EXPECT_EQ(zorv.wait(), 0);
  ASSERT_EQ(game.players().size(), 1u);
  EXPECT_EQ(game.players()[0].first, "~!Raven");
  EXPECT_EQ(game.players()[0].second, "Jo March");
}

INSTANTIATE_TEST_SUITE_P(
    Boards, ConnectBackBoardTest,
    testing::Values(BoardCase{"Door32TelnetWithConnectOption", true, true, true},
                    BoardCase{"DoorSysWithConnectionSetting", false, false, false}),
    [](const testing::TestParamInfo<BoardCase>& info) { return info.param.name; });

TEST_F(ConnectBackLineTest, ARefusedConnectionIsAStartUpError) {
  close(listener);
  listener = -1;
  game.door_cfg("DOOR32");
  game.door32_sys(2, -1, "Jo March");
  int err[2];
  ASSERT_EQ(pipe2(err, O_CLOEXEC), 0);
  Zorv zorv(game.path(), {"door.cfg", "--connect", address}, {{2, err[1]}});
  close(err[1]);
  EXPECT_EQ(zorv.wait(), 1);
  std::string said;
  read_for(err[0], said, 200);
  close(err[0]);
  EXPECT_NE(said.find("\376 ERROR: Unable to connect to the board at " + address +
                      ": Connection refused!"),
            std::string::npos)
      << said;
}

}  // namespace
