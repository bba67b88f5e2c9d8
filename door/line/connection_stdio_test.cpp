#include "door/line/connection_stdio.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "door/clock.h"
#include "door/exit.h"
#include "door/state.h"
#include "door/testing/fake_clock.h"

namespace {

// Reads what is waiting on `fd`, waiting up to `ms` for the first byte.
std::string read_some(int fd, int ms = 2000) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, ms) <= 0) return "";
  char buf[65536];
  ssize_t n = read(fd, buf, sizeof buf);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
}

class StdioConnectionTest : public testing::Test {
 protected:
  void SetUp() override {
    std::signal(SIGPIPE, SIG_IGN);
    ASSERT_EQ(pipe(to_door), 0);
    ASSERT_EQ(pipe(from_door), 0);
  }
  void TearDown() override {
    for (int fd : {to_door[0], to_door[1], from_door[0], from_door[1]})
      if (fd >= 0) close(fd);
    hangup_signalled = 0;
  }
  void close_fd(int& fd) {
    close(fd);
    fd = -1;
  }
  int to_door[2];
  int from_door[2];
};

TEST_F(StdioConnectionTest, OutputWaitsForTheFlushAndIsSentUnchanged) {
  StdioConnection c(to_door[0], from_door[1]);
  c.write("A\n\rB\033[0;1;33;40m\xfe", 17);
  EXPECT_EQ(read_some(from_door[0], 0), "");
  c.flush();
  EXPECT_EQ(read_some(from_door[0]), "A\n\rB\033[0;1;33;40m\xfe");
}

TEST_F(StdioConnectionTest, AFullBufferIsWrittenWithoutWaitingForAFlush) {
  StdioConnection c(to_door[0], from_door[1]);
  std::string big(StdioConnection::kFlushAt, 'x');
  c.write(big.data(), big.size());
  std::string got;
  while (got.size() < big.size()) {
    std::string part = read_some(from_door[0]);
    ASSERT_FALSE(part.empty());
    got += part;
  }
  EXPECT_EQ(got, big);
}

TEST_F(StdioConnectionTest, KeysComeInOrderAndEndOfInputIsLossOfCarrier) {
  StdioConnection c(to_door[0], from_door[1]);
  EXPECT_FALSE(c.char_waiting());
  EXPECT_EQ(c.get_char(), -1);
  ASSERT_EQ(write(to_door[1], "q\xff\r", 3), 3);
  EXPECT_TRUE(c.char_waiting());
  EXPECT_EQ(c.get_char(), 'q');
  EXPECT_EQ(c.get_char(), 0xff);
  EXPECT_EQ(c.get_char(), '\r');
  EXPECT_TRUE(c.carrier());
  close_fd(to_door[1]);
  EXPECT_TRUE(c.carrier());  // noticed where the door reads, not on every character written
  EXPECT_FALSE(c.char_waiting());
  EXPECT_FALSE(c.carrier());
}

TEST_F(StdioConnectionTest, AClosedReaderIsLossOfCarrier) {
  StdioConnection c(to_door[0], from_door[1]);
  close_fd(from_door[0]);
  c.write("lost", 4);
  c.flush();  // EPIPE
  EXPECT_FALSE(c.carrier());
}

TEST_F(StdioConnectionTest, HangUpSignalIsLossOfCarrier) {
  StdioConnection c(to_door[0], from_door[1]);
  hangup_signalled = 1;
  EXPECT_FALSE(c.carrier());
}

// A caller behind a raw listener (nc, a line-mode telnet client) ends his lines with
// CR LF: the LF must not answer the next prompt.
struct EnterCase {
  const char* name;
  std::string typed, keys;
};

class EnterTest : public StdioConnectionTest, public testing::WithParamInterface<EnterCase> {};

TEST_P(EnterTest, IsOneKey) {
  StdioConnection c(to_door[0], from_door[1]);
  const std::string& typed = GetParam().typed;
  ASSERT_EQ(write(to_door[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  std::string keys;
  while (c.char_waiting()) keys.push_back(static_cast<char>(c.get_char()));
  EXPECT_EQ(keys, GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnterTest,
    testing::Values(EnterCase{"CrLf", "ab\r\ny\r\n", "ab\ry\r"},
                    EnterCase{"CrNul", std::string("ab\r\0y", 5), "ab\ry"},
                    EnterCase{"LoneCr", "ab\ry", "ab\ry"}, EnterCase{"LoneLf", "ab\ny", "ab\ry"},
                    EnterCase{"TwoEnters", "\r\r\n\n", "\r\r\r"},
                    EnterCase{"NulAlone", std::string("a\0", 2), std::string("a\0", 2)}),
    [](const auto& info) { return std::string(info.param.name); });

// The door's output on the fake clock: the waits for room and the regular flush.
class StdioOutputTimeTest : public StdioConnectionTest {
 protected:
  void SetUp() override {
    StdioConnectionTest::SetUp();
    reset_door_state();
    set_clock(&clock);
  }
  void TearDown() override {
    set_clock(nullptr);
    StdioConnectionTest::TearDown();
  }
  FakeClock clock{1700000000};
};

// Nobody reads the caller's side: the wait for room ends with the call's time left, at
// most three minutes, and the caller counts as gone (the player is then saved as by Q).
TEST_F(StdioOutputTimeTest, ACallerWhoStopsReadingHasGoneAfterTheTimeLeftAtMostThreeMinutes) {
  for (auto [minutes, waited_ms] : {std::pair<int, int64_t>{60, 180000}, {2, 120000}}) {
    td.TDMinutesLeft = minutes;
    td.timeon_ms = clock.now_ms;
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    StdioConnection c(to_door[0], out[1]);
    const std::string screen(1 << 20, 'x');
    const int64_t before = clock.now_ms;
    c.write(screen.data(), screen.size());
    c.flush();
    EXPECT_FALSE(c.carrier());
    EXPECT_EQ(clock.now_ms - before, waited_ms) << minutes;
    close(out[0]);
    close(out[1]);
  }
}

// The window's copy of a screen is drawn while a slow line has no room: once, after the
// first 20 ms of waiting, and the waits for room still add up to the same limit. A line
// with room never runs it.
TEST_F(StdioOutputTimeTest, WorkForAFullLineIsDoneOnceAfterItsFirstWaitsAndKeepsTheLimit) {
  td.TDMinutesLeft = 60;
  td.timeon_ms = clock.now_ms;
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  StdioConnection c(to_door[0], out[1]);
  std::vector<int64_t> done_at;
  c.set_work_while_full([&] { done_at.push_back(clock.now_ms); });
  const std::string screen(1 << 20, 'x');
  const int64_t before = clock.now_ms;
  c.write(screen.data(), screen.size());
  c.flush();
  EXPECT_EQ(done_at, (std::vector<int64_t>{before + Connection::kWorkAfterMs}));
  EXPECT_EQ(clock.now_ms - before, 180000);
  close(out[0]);
  close(out[1]);

  StdioConnection fast(to_door[0], from_door[1]);
  bool done = false;
  fast.set_work_while_full([&] { done = true; });
  fast.write("small", 5);
  fast.flush();
  EXPECT_FALSE(done);
  EXPECT_EQ(read_some(from_door[0]), "small");
}

TEST_F(StdioOutputTimeTest, OutputGoesAtLeastEveryHundredMillisecondsWhileTheDoorWrites) {
  StdioConnection c(to_door[0], from_door[1]);
  const std::string part(1000, 'y');
  c.write(part.data(), part.size());
  EXPECT_EQ(read_some(from_door[0], 0), "");
  clock.advance_ms(StdioConnection::kFlushEveryMs);
  c.write(part.data(), part.size());
  EXPECT_EQ(read_some(from_door[0]).size(), 2000u);
}

TEST(StdioConnectionTerminalTest, PutsATerminalInRawModeAndRestoresIt) {
  int master, slave;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios before;
  tcgetattr(slave, &before);
  {
    StdioConnection c(slave, slave);
    termios raw;
    tcgetattr(slave, &raw);
    EXPECT_FALSE(raw.c_lflag & (ECHO | ICANON | ISIG));
    EXPECT_FALSE(raw.c_oflag & OPOST);
    EXPECT_FALSE(raw.c_iflag & (ICRNL | IXON));
    ASSERT_EQ(write(master, "\r\x03\x13", 3), 3);  // Enter, Ctrl-C, Ctrl-S reach the door as keys
    std::string keys;
    for (int i = 0; i < 100 && keys.size() < 3; ++i) {
      if (c.char_waiting())
        keys.push_back(static_cast<char>(c.get_char()));
      else
        usleep(10000);
    }
    EXPECT_EQ(keys, "\r\x03\x13");
    c.write("a\nb", 3);
    c.flush();
    EXPECT_EQ(read_some(master), "a\nb");  // no CR added by the terminal
    c.close();
  }
  termios after;
  tcgetattr(slave, &after);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  close(master);
  close(slave);
}

}  // namespace
