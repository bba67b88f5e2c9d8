#include "game/core/shared_io.h"

#include <ctime>
#include <fstream>

#include "game/core/gold.h"
#include "game/testing/session.h"

namespace {

// The caller on the capturing line, without a whole visit.
class SharedIo : public Session {
 public:
  void SetUp() override {
    Session::SetUp();
    td.TDBaudRate = 2400;
  }
};

TEST_F(SharedIo, TwelveHourClockAndBells) {
  struct {
    int hour, minute;
    const char* text;
    int bells;
  } cases[] = {
      {0, 0, "12:00am", 0},  {7, 59, " 7:59am", 0},  {8, 0, " 8:00am", 1},  {12, 5, "12:05pm", 1},
      {21, 5, " 9:05pm", 1}, {21, 59, " 9:59pm", 1}, {22, 0, "10:00pm", 0}, {23, 59, "11:59pm", 0},
  };
  for (auto& c : cases) {
    std::tm t{};
    t.tm_year = 126, t.tm_mon = 0, t.tm_mday = 1, t.tm_hour = c.hour, t.tm_min = c.minute;
    clock = FakeClock(timegm(&t));
    what_is_the_time();
    EXPECT_EQ(g.now_time, c.text);
    EXPECT_EQ(g.sound_on, c.bells) << c.text;
  }
}

TEST_F(SharedIo, NumberInputKeepsWhatTheConversionReads) {
  keys("12ab\r70000\r3.5x\rzz\r");
  EXPECT_EQ(get_int(10), 12);
  EXPECT_EQ(get_int(10), static_cast<int16_t>(70000));
  EXPECT_FLOAT_EQ(get_float(), 3.5f);
  EXPECT_EQ(get_long(), 0);
}

TEST_F(SharedIo, NumberInputIs32BitAndFinite) {
  keys("-200000000\rnan\rinf\r");
  int32_t wager = get_long();
  EXPECT_EQ(wager, -200000000);
  EXPECT_FALSE(can_pay(4000000000u, wager)) << "a negative amount is more than any balance";
  EXPECT_EQ(get_float(), 0.0f);
  EXPECT_EQ(get_float(), 0.0f);
}

// Past the 32-bit range a number stops at the range's edge, as the conversion into a
// 32-bit long does; it never wraps round to a small one. (Ten characters leave no room
// for a negative number past the range.)
TEST_F(SharedIo, NumbersPastThe32BitRangeStopAtItsEdge) {
  struct {
    const char* typed;
    int32_t value;
  } cases[] = {
      {"2147483647", INT32_MAX},  {"2147483648", INT32_MAX}, {"4294967295", INT32_MAX},
      {"4294967297", INT32_MAX},  {"4294967396", INT32_MAX}, {"9999999999", INT32_MAX},
      {"-999999999", -999999999},
  };
  for (const auto& c : cases) {
    keys(std::string(c.typed) + "\r");
    EXPECT_EQ(get_long(), c.value) << c.typed;
  }
}

TEST_F(SharedIo, NumberInputTakesAtMostSizeMinusOneCharacters) {
  keys("12345\r");
  EXPECT_EQ(get_int(3), 12);  // "345" is neither stored nor echoed
  EXPECT_EQ(sent(), "12\n\r");
}

TEST_F(SharedIo, TextOthersSeeKeepsPrintableCharactersOnly) {
  keys("~!Hi\x1b[5m\x07 there\r");
  EXPECT_EQ(get_text(50), "~!Hi[5m there");
  keys(std::string(60, 'x') + "\r");
  EXPECT_EQ(get_text(50), std::string(49, 'x'));
}

// A screen shown again goes out from the copy made at its first showing: the caller gets
// the same bytes each time, as TDWrite sends them, and a screen changed on disk anew.
TEST_F(SharedIo, AScreenShownAgainSendsWhatItsFileHolds) {
  const std::string first = "\x1b[1mone\r\ntwo\xff\r\n", changed = "three\r\nfour\r\n";
  std::ofstream("again.ans", std::ios::binary) << first;
  const std::string want = "\x1b[1mone\n\rtwo\xff\n\r";
  for (int showing = 1; showing <= 3; ++showing) {
    SCOPED_TRACE(showing);
    caller.sent.clear();
    Display_ans("again.ans");
    EXPECT_EQ(sent(), want);
  }
  std::ofstream("again.ans", std::ios::binary) << changed;
  caller.sent.clear();
  Display_ans("again.ans");
  EXPECT_EQ(sent(), "three\n\rfour\n\r");
}

}  // namespace
