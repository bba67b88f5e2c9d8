#include "door/line/connection_telnet.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <string>

namespace {

const std::string kIac = "\xff";
const std::string kWill = "\xfb", kWont = "\xfc", kDo = "\xfd", kDont = "\xfe";
const std::string kEcho = "\x01", kSga = "\x03", kTtype = "\x18", kNaws = "\x1f";

std::string read_some(int fd, int ms = 2000) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, ms) <= 0) return "";
  char buf[4096];
  ssize_t n = read(fd, buf, sizeof buf);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
}

class TelnetConnectionTest : public testing::Test {
 protected:
  void SetUp() override {
    std::signal(SIGPIPE, SIG_IGN);
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  }
  void TearDown() override {
    close(fds[0]);
    if (fds[1] >= 0) close(fds[1]);
  }
  // What the client sends, then every key the door sees.
  std::string keys_for(TelnetConnection& c, const std::string& sent) {
    EXPECT_EQ(write(client(), sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
    std::string keys;
    for (int tries = 0; tries < 3; ++tries) {
      poll_door();
      while (c.char_waiting()) keys.push_back(static_cast<char>(c.get_char()));
    }
    return keys;
  }
  void poll_door() {
    pollfd p{fds[0], POLLIN, 0};
    poll(&p, 1, 50);
  }
  int client() const { return fds[1]; }
  int fds[2];
};

TEST_F(TelnetConnectionTest, OffersEchoAndSuppressGoAheadAtOnce) {
  TelnetConnection c(fds[0]);
  c.flush();
  EXPECT_EQ(read_some(client()), kIac + kWill + kEcho + kIac + kWill + kSga);
}

struct KeysCase {
  const char* name;
  std::string sent;
  std::string keys;
};

class TelnetKeysTest : public TelnetConnectionTest, public testing::WithParamInterface<KeysCase> {};

TEST_P(TelnetKeysTest, OnlyTheCallersKeysReachTheDoor) {
  TelnetConnection c(fds[0]);
  EXPECT_EQ(keys_for(c, GetParam().sent), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TelnetKeysTest,
    testing::Values(
        KeysCase{"CrNul", std::string("ab\r\0c", 5), "ab\rc"}, KeysCase{"CrLf", "a\r\nb", "a\rb"},
        KeysCase{"LoneCr", "a\rb", "a\rb"}, KeysCase{"LoneLf", "a\nb", "a\rb"},
        KeysCase{"TwoEnters", "\r\n\r\n", "\r\r"}, KeysCase{"CrCr", "\r\r", "\r\r"},
        KeysCase{"EscapedFf", kIac + kIac + "z", "\xffz"},
        KeysCase{"Negotiation", kIac + kDo + kEcho + "x" + kIac + kWill + kNaws + "y", "xy"},
        KeysCase{"Subnegotiation",
                 kIac + "\xfa" + kNaws + std::string("\0\x50\0\x18", 4) + kIac + "\xf0" + "k", "k"},
        KeysCase{"Commands", kIac + "\xf6" + kIac + "\xf1" + "m", "m"}),  // AYT, NOP
    [](const testing::TestParamInfo<KeysCase>& info) { return info.param.name; });

// Beyond the telnet library's buffer, the rest of a subnegotiation would come out as
// data: all of it is dropped up to the IAC SE, and the call goes on.
TEST_F(TelnetConnectionTest, AnOversizedSubnegotiationIsDroppedWhole) {
  TelnetConnection c(fds[0]);
  const std::string flood = kIac + "\xfa" + kTtype + std::string(40000, 'A') + kIac + "\xf0";
  const std::string keys = keys_for(c, flood + "ok");
  EXPECT_TRUE(keys == "ok") << keys.size() << " keys";
  EXPECT_TRUE(c.carrier());
  EXPECT_EQ(keys_for(c, "more"), "more");
}

TEST_F(TelnetConnectionTest, CrAndItsPairMayArriveApart) {
  TelnetConnection c(fds[0]);
  EXPECT_EQ(keys_for(c, "n\r"), "n\r");
  EXPECT_EQ(keys_for(c, std::string("\0o", 2)), "o");
}

TEST_F(TelnetConnectionTest, RefusesWhatItDoesNotSupport) {
  TelnetConnection c(fds[0]);
  c.flush();
  read_some(client());
  keys_for(c, kIac + kWill + kNaws + kIac + kDo + kTtype);
  c.flush();
  EXPECT_EQ(read_some(client()), kIac + kDont + kNaws + kIac + kWont + kTtype);
}

TEST_F(TelnetConnectionTest, EscapesFfAndSendsTheDoorsLineEndsAsTheyAre) {
  TelnetConnection c(fds[0]);
  c.flush();
  read_some(client());
  c.write("x\xffy\n\r", 5);
  c.flush();
  EXPECT_EQ(read_some(client()), "x\xff\xffy\n\r");
}

TEST_F(TelnetConnectionTest, AClosedSocketIsLossOfCarrier) {
  TelnetConnection c(fds[0]);
  EXPECT_TRUE(c.carrier());
  close(fds[1]);
  fds[1] = -1;
  EXPECT_FALSE(c.char_waiting());
  EXPECT_FALSE(c.carrier());
  c.write("gone", 4);
  c.flush();  // nothing to write to, and no SIGPIPE
  EXPECT_FALSE(c.carrier());
}

}  // namespace
