#include "door/line/line_choice.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "door/startup/dropfiles.h"
#include "door/testing/door_fixture.h"

namespace {

class LineChoiceTest : public DoorFixture {
 protected:
  void TearDown() override {
    door32_line = Door32Line{};
    DoorFixture::TearDown();
  }
};

struct ChoiceCase {
  const char* setting;
  long baud;
  int port;
  LineKind kind;
  const char* device;
};

class LineChoiceTableTest : public LineChoiceTest,
                            public testing::WithParamInterface<ChoiceCase> {};

TEST_P(LineChoiceTableTest, FollowsTheSettingAndTheDropFile) {
  const ChoiceCase& c = GetParam();
  td.connection_setting = c.setting;
  td.TDBaudRate = c.baud;
  td.TDSerialPort = c.port;
  LineChoice line = choose_line();
  EXPECT_EQ(line.kind, c.kind);
  EXPECT_EQ(line.device, c.device);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineChoiceTableTest,
    testing::Values(ChoiceCase{"STDIO", 0, 1, LineKind::kNone, ""},      // local mode
                    ChoiceCase{"STDIO", 2400, 0, LineKind::kStdio, ""},  // a speed without a port
                    ChoiceCase{"TTY", 2400, 1, LineKind::kSerial, "/dev/ttyS0"},
                    ChoiceCase{"TTY", 9600, 4, LineKind::kSerial, "/dev/ttyS3"},
                    ChoiceCase{"TTY", 9600, 5, LineKind::kNone, ""},  // no COM5 to map
                    ChoiceCase{"TTY", 9600, 0, LineKind::kNone, ""},
                    ChoiceCase{"/dev/ttyUSB0", 9600, 0, LineKind::kSerial, "/dev/ttyUSB0"},
                    ChoiceCase{"/dev/ttyUSB0", 0, 0, LineKind::kNone, ""}));

TEST_F(LineChoiceTest, Door32HandleThatIsASocketIsTelnet) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  td.TDBaudRate = 38400;
  door32_line = {true, 2, pair[0]};
  LineChoice line = choose_line();
  EXPECT_EQ(line.kind, LineKind::kTelnet);
  EXPECT_EQ(line.fd, pair[0]);
  close(pair[0]);
  close(pair[1]);
}

TEST_F(LineChoiceTest, Door32HandleThatIsNoSocketMeansStandardInputAndOutput) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  td.TDBaudRate = 38400;
  for (int handle : {-1, pipe_fds[0], 999}) {
    door32_line = {true, 2, handle};
    EXPECT_EQ(choose_line().kind, LineKind::kStdio) << handle;
  }
  close(pipe_fds[0]);
  close(pipe_fds[1]);
}

// A board's port to connect to: telnet there only when DOOR32.SYS says the caller is on
// telnet (comm type 2); a board that gives any other comm type, or another drop file,
// passes the caller's bytes as they are.
TEST_F(LineChoiceTest, ConnectingBackSpeaksTelnetForATelnetCallerOfDoor32) {
  struct Case {
    Door32Line door32;
    bool telnet;
  } cases[] = {
      {{true, 2, -1}, true},  // ENiGMA's socket mode: a telnet caller, no handle
      {{true, 1, -1}, false},
      {{true, 0, -1}, false},
      {{}, false},  // DOOR.SYS and the other drop files say nothing of telnet
  };
  td.TDBaudRate = 38400;
  td.connection_setting = "127.0.0.1:4100";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.door32.comm_type);
    door32_line = c.door32;
    LineChoice line = choose_line();
    EXPECT_EQ(line.kind, LineKind::kConnect);
    EXPECT_EQ(line.address, "127.0.0.1:4100");
    EXPECT_EQ(line.telnet, c.telnet);
  }
  td.TDBaudRate = 0;
  EXPECT_EQ(choose_line().kind, LineKind::kNone);  // a local logon has no line
}

TEST(SplitAddress, TakesHostAndPort) {
  struct Case {
    const char* address;
    bool ok;
    const char* host;
    const char* port;
  } cases[] = {
      {"127.0.0.1:4100", true, "127.0.0.1", "4100"},
      {"localhost:1", true, "localhost", "1"},
      {"[::1]:65535", true, "::1", "65535"},
      {"::1:23", false, "", ""},
      {"127.0.0.1:0", false, "", ""},
      {"127.0.0.1:65536", false, "", ""},
      {"127.0.0.1:23x", false, "", ""},
      {":23", false, "", ""},
      {"127.0.0.1", false, "", ""},
      {"127.0.0.1:", false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    std::string host, port;
    ASSERT_EQ(split_address(c.address, host, port), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(host, c.host);
    EXPECT_EQ(port, c.port);
  }
}

}  // namespace
