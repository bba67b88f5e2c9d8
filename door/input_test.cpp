#include "door/input.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "console/keys.h"
#include "door/output.h"
#include "door/testing/door_fixture.h"
#include "testsupport/temp_dir.h"

namespace {

constexpr int kF6 = 320;
constexpr int kCursorUp = 328;
constexpr int64_t kMinute = 60 * 1000;

const std::string kYellow = "\x1b[0;1;33;40m";
const std::string kIdleMessage = "\n\rKeyboard input time has expired!\n\r";

using InputTest = DoorFixture;

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// What the game wrote goes out before each key read, even when a key is already there
// (a caller who pastes never lets the wait wait).
TEST_F(InputTest, OutputIsSentBeforeEveryKeyRead) {
  remote();
  caller.push("ab");
  TDPuts("prompt");
  const int before = caller.flushes;
  EXPECT_EQ(TDGetch(), 'a');
  EXPECT_GT(caller.flushes, before);
}

TEST_F(InputTest, LocalKeysComeFirstThenTheCaller) {
  remote();
  caller.push("R");
  keys({'L', kCursorUp});
  EXPECT_EQ(TDGetch(), 'L');
  EXPECT_EQ(TDGetch(), kCursorUp);
  EXPECT_EQ(TDGetch(), 'R');
}

TEST_F(InputTest, ReceivedCharactersComeUnchangedEvenZero) {
  remote();
  caller.push(std::string("\0\xff", 2));
  EXPECT_EQ(TDGetch(), 0);
  EXPECT_EQ(TDGetch(), 0xFF);
}

TEST_F(InputTest, AKeyArrivingLaterIsWaitedFor) {
  remote();
  caller.push("k", 30 * 1000);
  EXPECT_EQ(TDGetch(), 'k');
  EXPECT_GE(clock.now_ms, 30 * 1000);
}

TEST_F(InputTest, NoCarrierEndsAtOnceWithoutAMessage) {
  remote();
  caller.hung_up = true;
  EXPECT_EQ(run([] { TDGetch(); }), 0);
  EXPECT_EQ(sent(), "");
}

TEST_F(InputTest, HangingUpWhileWaitingEndsTheProgram) {
  remote();
  caller.hang_up_when_done();
  bool routine_ran = false;
  register_exit_routine([&] { routine_ran = true; });
  EXPECT_EQ(run([] { TDGetch(); }), 0);
  EXPECT_TRUE(routine_ran);
  EXPECT_EQ(sent(), "");
}

// Idle limit: three spells of more than 60 seconds without a key end the call.
struct IdleCase {
  const char* name;
  bool remote;
  int64_t key_at_ms;  // 0: no key at all
  bool expires;
};

void PrintTo(const IdleCase& c, std::ostream* os) { *os << c.name; }

class IdleTest : public DoorFixture, public testing::WithParamInterface<IdleCase> {};

TEST_P(IdleTest, EndsAfterThreeSilentMinutes) {
  const IdleCase& c = GetParam();
  if (c.remote) remote();
  if (c.key_at_ms) keys({'k'}, c.key_at_ms);
  int key = 0;
  std::optional<int> code = run([&] { key = TDGetch(); });
  if (!c.expires) {
    EXPECT_FALSE(code.has_value());
    EXPECT_EQ(key, 'k');
    return;
  }
  EXPECT_EQ(code, 0);
  EXPECT_GE(clock.now_ms, 183 * 1000);  // three spells of more than 60 whole seconds
  EXPECT_EQ(ui.UIFore, 14);
  EXPECT_EQ(row(2), "Keyboard input time has expired!");
  if (c.remote) {
    EXPECT_EQ(sent(), kYellow + kIdleMessage);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Spells, IdleTest,
    testing::Values(IdleCase{"RemoteNoKeys", true, 0, true},
                    IdleCase{"LocalNoKeys", false, 0, true},
                    IdleCase{"RemoteKeyTooLate", true, 4 * kMinute, true},
                    IdleCase{"KeyJustInTime", true, 3 * kMinute, false},
                    IdleCase{"KeyAfter182Seconds", true, 182 * 1000, false},
                    IdleCase{"LocalKeyAfterTwoMinutes", false, 2 * kMinute, false}),
    [](const testing::TestParamInfo<IdleCase>& info) { return std::string(info.param.name); });

TEST_F(InputTest, EachKeyWaitStartsItsOwnIdleCount) {
  remote();
  caller.push("a", 2 * kMinute + 30 * 1000);
  caller.push("b", 5 * kMinute);
  EXPECT_EQ(TDGetch(), 'a');
  EXPECT_EQ(TDGetch(), 'b');
}

TEST_F(InputTest, ASysopKeyIsHandledAndTheWaitGoesOnWithTheIdleCountReset) {
  remote();
  // F6 after two and a half idle minutes; the caller's key two and a half minutes later
  // would be too late for the first count.
  keys({kF6}, 2 * kMinute + 30 * 1000);
  caller.push("x", 5 * kMinute);
  int key = 0;
  EXPECT_EQ(run([&] { key = TDGetch(); }), std::nullopt);
  EXPECT_EQ(key, 'x');
  EXPECT_EQ(td.TDMinutesLeft, 55);
}

TEST_F(InputTest, TimeLeftBelowOneEndsTheCall) {
  remote();
  td.TDMinutesLeft = 2;
  caller.push("late", 3 * kMinute);
  EXPECT_EQ(run([] { TDGetch(); }), 0);
  EXPECT_EQ(sent(), kYellow + "\n\rSorry, your time has expired!\n\r");
  EXPECT_GE(clock.now_ms, 2 * kMinute);  // two minutes on line leave less than one
  EXPECT_LT(clock.now_ms, 3 * kMinute);
}

// The key wait sleeps until the nearer limit, a second at a time, instead of looking every
// 100 ms; a line whose carrier must be watched is still looked at as often as it asks.
// The limits fall on their very millisecond, not on the wait's next look.
struct SleepCase {
  const char* name;
  int carrier_watch_ms;
  int minutes_left;
  int64_t longest_wait_ms, expired_at_ms;
};

void PrintTo(const SleepCase& c, std::ostream* os) { *os << c.name; }

class WatchedConnection : public CaptureConnection {
 public:
  int carrier_watch_ms() const override { return watch_ms; }
  int watch_ms = -1;
};

class LongestWaitClock : public FakeClock {
 public:
  void wait_input(const int* fds, int n, int timeout_ms) override {
    longest_ms = std::max(longest_ms, timeout_ms);
    FakeClock::wait_input(fds, n, timeout_ms);
  }
  int longest_ms = 0;
};

class KeyWaitSleepTest : public DoorFixture, public testing::WithParamInterface<SleepCase> {};

TEST_P(KeyWaitSleepTest, SleepsToTheNearerLimit) {
  const SleepCase& c = GetParam();
  LongestWaitClock sleeper;
  set_clock(&sleeper);
  WatchedConnection line;
  line.watch_ms = c.carrier_watch_ms;
  remote();
  td.connection = &line;
  td.TDMinutesLeft = c.minutes_left;
  td.timeon_ms = 0;
  sleeper.now_ms = 37;  // the wait starts off the whole minutes of the time on line
  int64_t expired_at = -1;
  register_exit_routine(
      [&] { expired_at = sleeper.now_ms - 1000; });  // less the pause after the message
  EXPECT_EQ(run([] { TDGetch(); }), 0);
  EXPECT_EQ(sleeper.longest_ms, c.longest_wait_ms);
  EXPECT_EQ(expired_at, c.expired_at_ms);
}

INSTANTIATE_TEST_SUITE_P(Lines, KeyWaitSleepTest,
                         testing::Values(SleepCase{"TimeRunsOut", -1, 2, 1000, 2 * kMinute},
                                         SleepCase{"IdleSpells", -1, 60, 1000, 37 + 3 * 61 * 1000},
                                         SleepCase{"WatchedCarrier", 100, 2, 100, 2 * kMinute}),
                         [](const testing::TestParamInfo<SleepCase>& info) {
                           return std::string(info.param.name);
                         });

// Line input.
struct GetsCase {
  const char* name;
  std::vector<int> keys;
  int size;
  std::string expect_line, expect_sent;
};

void PrintTo(const GetsCase& c, std::ostream* os) { *os << c.name; }

class GetsTest : public DoorFixture, public testing::WithParamInterface<GetsCase> {};

TEST_P(GetsTest, ReadsTheLineAndEchoesIt) {
  const GetsCase& c = GetParam();
  remote();
  for (int k : c.keys) caller.push(std::string(1, static_cast<char>(k)));
  char line[16] = "old";
  EXPECT_EQ(TDGets(line, c.size), line);
  EXPECT_EQ(std::string(line), c.expect_line);
  EXPECT_EQ(sent(), c.expect_sent);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, GetsTest,
    testing::Values(
        GetsCase{"Plain", {'h', 'i', 13}, 16, "hi", "hi\n\r"},
        GetsCase{"EmptyLine", {13}, 16, "", "\n\r"},
        GetsCase{"SizeFiveTakesFour", {'a', 'b', 'c', 'd', 'e', 13}, 5, "abcd", "abcd\n\r"},
        GetsCase{
            "BackspaceOnAnEmptyLineWritesNothing", {8, 8, 'a', 'b', 8, 13}, 16, "a", "ab\b \b\n\r"},
        GetsCase{"DeleteIsABackspace", {'a', 'b', 127, 13}, 16, "a", "ab\b \b\n\r"},
        GetsCase{"RoomAgainAfterABackspace",
                 {'a', 'b', 'c', 8, 'x', 'y', 13},
                 4,
                 "abx",
                 "abc\b \bx\n\r"},
        GetsCase{
            "ControlCharactersAreAccepted", {1, 27, 'z', 13}, 16, "\x01\x1bz", "\x01\x1bz\n\r"}),
    [](const testing::TestParamInfo<GetsCase>& info) { return std::string(info.param.name); });

// The printable-only line of texts other callers see: control bytes, ESC, DEL and keys
// without a character are dropped as they are typed (neither stored nor echoed).
TEST_F(InputTest, PrintableLinesDropControlBytesAsTheyAreTyped) {
  struct {
    const char* name;
    std::vector<int> keys;
    std::string line;
  } cases[] = {
      {"EscapeSequence", {27, '[', '2', 'J', 13}, "[2J"},
      {"BellAndControlA", {'a', 7, 1, 'b', 13}, "ab"},
      {"ColourCodesStay", {'~', '!', 'A', 0x8E, 0xFF, 13}, "~!A\x8E\xFF"},
      {"DeleteStillErases", {'a', 'b', 127, 'c', 13}, "ac"},
      {"ZeroAndUnitSeparator", {0, 31, 'z', 13}, "z"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    clear_sent();
    remote();
    for (int k : c.keys) caller.push(std::string(1, static_cast<char>(k)));
    char line[16] = "old";
    EXPECT_EQ(TDGetsPrintable(line, sizeof line), line);
    EXPECT_EQ(std::string(line), c.line);
    std::string echo = sent();
    for (char ch : echo)
      EXPECT_TRUE(ch == '\n' || ch == '\r' || ch == '\b' ||
                  console::is_printable(static_cast<unsigned char>(ch)));
  }
}

TEST_F(InputTest, PrintableLinesDropLocalKeysWithoutACharacter) {
  keys({'o', 'k', kCursorUp, 13});
  char line[8];
  TDGetsPrintable(line, sizeof line);
  EXPECT_EQ(std::string(line), "ok");
}

TEST_F(InputTest, GetsEchoesLocallyAndStoresTheLowByteOfALocalKey) {
  keys({'o', 'k', kCursorUp, 13});
  char line[8];
  TDGets(line, sizeof line);
  EXPECT_EQ(std::string(line), "okH");  // 328 & 0xFF
  EXPECT_EQ(row(1), "okH");
  EXPECT_EQ(cursor_row(), 2);
}

// Paged files.
class DisplayFileTest : public DoorFixture {
 protected:
  void SetUp() override {
    DoorFixture::SetUp();
    path = temp.write("shown.txt", "");
  }
  void write_lines(int n) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    for (int i = 1; i <= n; ++i) std::fprintf(f, "line %d\r\n", i);
    std::fclose(f);
  }

  TempDir temp{"display"};
  std::string path;
  const std::string prompt = "<N>onstop or <ENTER> for more? ";
  const std::string erase = "\r" + std::string(31, ' ') + "\r";
};

TEST_F(DisplayFileTest, PromptsAfterEvery22Lines) {
  remote();
  write_lines(50);
  caller.push("x\r\r");  // keys other than N and Enter are ignored
  TDDisplayFile(path.c_str());
  EXPECT_EQ(count(sent(), prompt), 2u);
  EXPECT_EQ(count(sent(), "\n\r"), 50u);
  EXPECT_NE(sent().find("line 22\n\r" + prompt + erase + "line 23\n\r"), std::string::npos);
  EXPECT_NE(sent().find("line 44\n\r" + prompt + erase + "line 45\n\r"), std::string::npos);
  EXPECT_EQ(sent().find("\r\n"), std::string::npos);  // CR LF in the file reads as one line end
  EXPECT_TRUE(caller.incoming.empty());
}

TEST_F(DisplayFileTest, NonstopShowsTheRestWithoutPrompts) {
  remote();
  write_lines(50);
  caller.push("n");
  TDDisplayFile(path.c_str());
  EXPECT_EQ(count(sent(), prompt), 1u);
  EXPECT_NE(sent().find("line 50\n\r"), std::string::npos);
}

TEST_F(DisplayFileTest, AMissingFileShowsNothing) {
  remote();
  TDDisplayFile("/tmp/zorv-no-such-file-here");
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(row(1), "");
}

}  // namespace
