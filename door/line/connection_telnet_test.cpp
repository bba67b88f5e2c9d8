#include "door/line/connection_telnet.h"

#include <gtest/gtest.h>
#include <libtelnet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <thread>
#include <vector>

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

// What the telnet library's own send makes of `writes`: the bytes the door sent before it
// looked for the 0xFF bytes itself.
std::string library_send(const std::vector<std::string>& writes) {
  std::string wire;
  auto collect = [](telnet_t*, telnet_event_t* ev, void* out) {
    if (ev->type == TELNET_EV_SEND)
      static_cast<std::string*>(out)->append(ev->data.buffer, ev->data.size);
  };
  const telnet_telopt_t none[] = {{-1, 0, 0}};
  telnet_t* t = telnet_init(none, collect, 0, &wire);
  for (const std::string& w : writes) telnet_send(t, w.data(), w.size());
  telnet_free(t);
  return wire;
}

// Everything the client reads until the door's side closes.
std::string read_to_end(int fd) {
  std::string got;
  char buf[65536];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
  return got;
}

struct IacCase {
  const char* name;
  std::vector<std::string> writes;  // the door's writes, in order
};

void PrintTo(const IacCase& c, std::ostream* os) { *os << c.name; }

class TelnetIacTest : public TelnetConnectionTest, public testing::WithParamInterface<IacCase> {};

// The door's output is split at each 0xFF and sent in runs, long ones straight from the
// caller's buffer: the wire carries what the library's send made, byte for byte.
TEST_P(TelnetIacTest, RunsBetweenFfBytesGoOutAsTheLibrarySentThem) {
  std::string got;
  std::thread reader([&] { got = read_to_end(client()); });
  {
    TelnetConnection c(fds[0]);
    c.flush();
    for (const std::string& w : GetParam().writes) c.write(w.data(), w.size());
    c.flush();
    EXPECT_TRUE(c.carrier());
  }
  shutdown(fds[0], SHUT_WR);
  reader.join();
  const std::string offer = kIac + kWill + kEcho + kIac + kWill + kSga;
  ASSERT_EQ(got.substr(0, offer.size()), offer);
  const std::string wire = got.substr(offer.size());
  const std::string want = library_send(GetParam().writes);
  size_t same = 0;
  while (same < wire.size() && same < want.size() && wire[same] == want[same]) ++same;
  EXPECT_EQ(wire.size(), want.size());
  EXPECT_EQ(same, want.size()) << "the first byte that differs";
}

constexpr size_t kBlock = FdConnection::kFlushAt;
const std::string kFf = "\xff";

// A block of `n` bytes of text with 0xFF at each of `at`.
std::string with_ff(size_t n, std::initializer_list<size_t> at) {
  std::string s(n, 'b');
  for (size_t i : at) s[i] = '\xff';
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TelnetIacTest,
    testing::Values(
        IacCase{"NoFf", {"plain text\n\r", with_ff(3 * kBlock, {})}},
        IacCase{"FfAtTheStart", {kFf + "abc", with_ff(kBlock, {0})}},
        IacCase{"FfAtTheEnd", {"abc" + kFf, with_ff(kBlock, {kBlock - 1})}},
        IacCase{"FfAlone", {kFf, kFf, "x"}},
        IacCase{"AdjacentFfs", {"a" + kFf + kFf + kFf + "b", with_ff(kBlock * 2, {7, 8, 9, 10})}},
        // Around the size at which a run goes out by itself instead of being queued.
        IacCase{"FfAtTheQueueLimit",
                {"queued", with_ff(kBlock + 1, {kBlock - 1, kBlock}), with_ff(kBlock, {kBlock - 1}),
                 with_ff(kBlock - 1, {kBlock - 2})}},
        IacCase{"RunsJustUnderAndOverTheLimit",
                {with_ff(2 * kBlock + 1, {kBlock - 1, 2 * kBlock}), "tail"}},
        IacCase{"ABlockOfFfs", {std::string(kBlock, '\xff'), std::string(3 * kBlock, '\xff')}}),
    [](const testing::TestParamInfo<IacCase>& info) { return info.param.name; });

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
