#include "door/line/connection_serial.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "door/clock.h"
#include "door/testing/fake_clock.h"

namespace {

// Waits for something the receive thread does; fails the test after 5 seconds.
bool eventually(const std::function<bool()>& done) {
  for (int i = 0; i < 500; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

std::string read_some(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, ms) <= 0) return "";
  char buf[4096];
  ssize_t n = read(fd, buf, sizeof buf);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
}

// A pseudo-terminal pair in place of a null-modem cable: the door opens the slave by its
// name, the test is the other end.
class SerialConnectionTest : public testing::Test {
 protected:
  void SetUp() override {
    char name[128];
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    device = name;
    std::string err;
    line = SerialConnection::open(device, err);
    ASSERT_TRUE(line) << err;
  }
  void TearDown() override {
    line.reset();
    if (master >= 0) close(master);
    close(slave);
  }
  void send(const std::string& bytes) {
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), (ssize_t)bytes.size());
  }
  std::string keys() {
    std::string out;
    while (line->char_waiting()) out.push_back(static_cast<char>(line->get_char()));
    return out;
  }
  int master = -1, slave = -1;
  std::string device;
  std::unique_ptr<SerialConnection> line;
};

TEST_F(SerialConnectionTest, IsRawWithoutModemControlOfItsOwn) {
  termios mode;
  ASSERT_EQ(tcgetattr(slave, &mode), 0);
  EXPECT_FALSE(mode.c_lflag & (ECHO | ICANON | ISIG));
  EXPECT_FALSE(mode.c_iflag & (IXON | ICRNL));
  EXPECT_FALSE(mode.c_oflag & OPOST);
  EXPECT_FALSE(mode.c_cflag & (CLOCAL | HUPCL));
  EXPECT_TRUE(line->carrier());  // a pty has no modem lines: carrier until EOF or EIO
}

TEST_F(SerialConnectionTest, TheReceiveThreadFillsTheRingWithoutFlowControlBytes) {
  send(
      "ab\x11"
      "c\x13");
  ASSERT_TRUE(eventually([&] { return line->ring().paused(); }));
  EXPECT_EQ(keys(), "abc");
  pollfd p{line->input_fd(), POLLIN, 0};
  EXPECT_EQ(poll(&p, 1, 0), 0);  // nothing more to wake the key wait for
  send("d");
  ASSERT_TRUE(eventually([&] { return !line->ring().paused(); }));
  EXPECT_EQ(keys(), "d");
}

// A terminal or a line-mode client sends its Enter in any of four forms: each is one key.
TEST_F(SerialConnectionTest, EveryFormOfEnterIsOneKey) {
  send(std::string("a\r\nb\r\0c\rd\ne\r", 12));
  ASSERT_TRUE(eventually([&] { return line->ring().waiting(); }));
  std::string got;
  ASSERT_TRUE(eventually([&] {
    got += keys();
    return got.size() >= 10;
  })) << testing::PrintToString(got);
  EXPECT_EQ(got, "a\rb\rc\rd\re\r");
  send("\n");  // the pair of the last CR, arriving in a read of its own
  send("f");
  ASSERT_TRUE(eventually([&] {
    got += keys();
    return got.size() >= 11;
  }));
  EXPECT_EQ(got, "a\rb\rc\rd\re\rf");
}

TEST_F(SerialConnectionTest, XoffHoldsTheOutputUntilXon) {
  send("\x13");
  ASSERT_TRUE(eventually([&] { return line->ring().paused(); }));
  std::thread door([&] {
    line->write("held back", 9);
    line->flush();
  });
  EXPECT_EQ(read_some(master, 300), "");
  send("\x11");
  std::string got;
  eventually([&] { return (got += read_some(master, 10)).size() >= 9; });
  door.join();
  EXPECT_EQ(got, "held back");
  EXPECT_EQ(keys(), "");
}

// A caller whose terminal sent XOFF and then nothing has stopped reading: once the
// transmit budget is spent the line counts as gone, so the door's time limit and its exit
// can still come.
TEST_F(SerialConnectionTest, AnXoffThatNeverEndsIsAHangUp) {
  FakeClock clock(0);
  set_clock(&clock);
  send("\x13");
  ASSERT_TRUE(eventually([&] { return line->ring().paused(); }));
  std::thread door([&] {
    line->write("never sent", 10);
    line->flush();
  });
  EXPECT_EQ(read_some(master, 200), "");
  clock.advance_ms(SerialConnection::kTransmitBudgetMs + 1);
  door.join();
  set_clock(nullptr);
  EXPECT_FALSE(line->carrier());
  EXPECT_EQ(read_some(master, 100), "");
}

// How many bytes a pty with a raw slave holds while nobody reads it.
size_t pty_capacity() {
  int master, slave;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return 0;
  termios mode;
  tcgetattr(slave, &mode);
  cfmakeraw(&mode);
  tcsetattr(slave, TCSANOW, &mode);
  fcntl(slave, F_SETFL, O_NONBLOCK);
  // The kernel moves what was written to the reader's side in the background, so the
  // pty is full when a pause lets nothing more in.
  const std::string piece(4096, 'x');
  size_t held = 0;
  for (size_t before = SIZE_MAX; held != before;) {
    before = held;
    for (ssize_t w; (w = write(slave, piece.data(), piece.size())) > 0;) held += w;
    while (write(slave, "x", 1) == 1) ++held;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  close(slave);
  close(master);
  return held;
}

// A screen of `n` numbered lines, so a byte lost or sent twice shows.
std::string numbered_screen(size_t n) {
  std::string s;
  for (size_t i = 0; s.size() < n; ++i) s += "line " + std::to_string(i) + "\r\n";
  return s;
}

// Reads `fd` until nothing more comes for `quiet_ms`.
std::string read_until_quiet(int fd, int quiet_ms) {
  std::string got;
  for (std::string more; !(more = read_some(fd, quiet_ms)).empty();) got += more;
  return got;
}

// The caller stops reading in the middle of a screen, so the door waits for room inside a
// block, and sends XOFF there: what follows is at most the rest of that block, then the
// output holds until XON and goes on without a byte lost or repeated.
TEST_F(SerialConnectionTest, AnXoffInTheMiddleOfABlockHoldsTheNextOne) {
  const std::string screen = numbered_screen(256 * 1024);
  std::thread door([&] {
    line->write(screen.data(), screen.size());
    line->flush();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the pty is full
  send("\x13");
  ASSERT_TRUE(eventually([&] { return line->ring().paused(); }));
  std::string got = read_until_quiet(master, 300);
  EXPECT_LT(got.size(), screen.size());
  EXPECT_LE(got.size(), pty_capacity() + SerialConnection::kBlock);
  EXPECT_EQ(got, screen.substr(0, got.size()));
  send("\x11");
  eventually([&] { return (got += read_some(master, 10)).size() >= screen.size(); });
  door.join();
  EXPECT_EQ(got, screen);
}

// Carrier that goes while the door is held between two blocks ends the screen there.
TEST_F(SerialConnectionTest, CarrierLostBetweenBlocksEndsTheScreen) {
  const std::string screen = numbered_screen(256 * 1024);
  send("\x13");
  ASSERT_TRUE(eventually([&] { return line->ring().paused(); }));
  std::atomic<bool> done{false};
  std::thread door([&] {
    line->write(screen.data(), screen.size());
    line->flush();
    done = true;
  });
  EXPECT_EQ(read_some(master, 200), "");
  close(master);
  master = -1;
  EXPECT_TRUE(eventually([&] { return done.load(); }));
  door.join();
  EXPECT_FALSE(line->carrier());
}

struct BlockCase {
  size_t left;
  int queued;
  size_t block;
};

class SerialBlockTest : public testing::TestWithParam<BlockCase> {};

// A block fills what the device's queue leaves of kBlock; a device that cannot tell its
// queue gets whole blocks.
TEST_P(SerialBlockTest, TakesWhatTheQueueLeaves) {
  const BlockCase& c = GetParam();
  EXPECT_EQ(SerialConnection::block_size(c.left, c.queued), c.block);
}

constexpr size_t kB = SerialConnection::kBlock;
INSTANTIATE_TEST_SUITE_P(Cases, SerialBlockTest,
                         testing::Values(BlockCase{100000, -1, kB}, BlockCase{100000, 0, kB},
                                         BlockCase{kB + 1, 0, kB}, BlockCase{100, 0, 100},
                                         BlockCase{100000, 1000, kB - 1000},
                                         BlockCase{100, static_cast<int>(kB) - 50, 50},
                                         BlockCase{100000, static_cast<int>(kB) - 1, 1},
                                         BlockCase{100000, static_cast<int>(kB), 0},
                                         BlockCase{100000, static_cast<int>(kB) + 500, 0},
                                         BlockCase{0, 0, 0}));

TEST_F(SerialConnectionTest, EndOfTheOtherSideIsLossOfCarrier) {
  close(master);
  master = -1;
  EXPECT_TRUE(eventually([&] { return !line->carrier(); }));
  line->write("x", 1);
  line->flush();  // returns: nothing waits for a line that is gone
}

TEST_F(SerialConnectionTest, SpeedIsSetOrLeftAlone) {
  EXPECT_TRUE(line->set_speed(2400));
  EXPECT_FALSE(line->set_speed(14400));
  termios mode;
  tcgetattr(slave, &mode);
  EXPECT_EQ(cfgetospeed(&mode), B2400);
  EXPECT_TRUE(line->set_speed(38400));
  tcgetattr(slave, &mode);
  EXPECT_EQ(cfgetospeed(&mode), B38400);
}

struct FormatCase {
  int bits, parity, stops;
  bool ok;
  tcflag_t flags;
};

class SerialFormatTest : public testing::TestWithParam<FormatCase> {};

// A pty keeps only some of these bits, so the mode is checked before it is applied.
TEST_P(SerialFormatTest, SetsDataBitsParityAndStopBits) {
  const FormatCase& c = GetParam();
  termios mode{};
  mode.c_cflag = CS8 | CREAD;
  EXPECT_EQ(SerialConnection::format_mode(mode, c.bits, c.parity, c.stops), c.ok);
  EXPECT_EQ(mode.c_cflag, c.flags | CREAD);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SerialFormatTest,
    testing::Values(FormatCase{8, 0, 1, true, CS8}, FormatCase{7, 1, 1, true, CS7 | PARENB},
                    FormatCase{8, 2, 2, true, CS8 | PARENB | PARODD | CSTOPB},
                    FormatCase{5, 0, 2, true, CS5 | CSTOPB}, FormatCase{9, 0, 1, false, CS8},
                    FormatCase{4, 0, 1, false, CS8}, FormatCase{8, 3, 1, false, CS8},
                    FormatCase{8, 0, 3, false, CS8}, FormatCase{8, 0, 0, false, CS8}));

TEST(SerialOpenTest, ReportsWhatCannotBeOpened) {
  std::string err;
  EXPECT_EQ(SerialConnection::open("/dev/zorv-no-such-port", err), nullptr);
  EXPECT_EQ(err, "/dev/zorv-no-such-port: No such file or directory");
  EXPECT_EQ(SerialConnection::open("/dev/null", err), nullptr);
  EXPECT_EQ(err, "/dev/null: not a serial device");
}

}  // namespace
