#include "door/line/charset.h"

#include <gtest/gtest.h>

#include "door/line/comm.h"
#include "door/output.h"
#include "door/startup/door_config.h"
#include "door/testing/door_fixture.h"

namespace {

class Charset : public DoorFixture {};

// ---- output ----------------------------------------------------------------------------

TEST_F(Charset, EveryHighByteGoesOutAsItsCharacterInUtf8) {
  struct {
    const char* cp437;
    const char* utf8;
  } cases[] = {
      {"\xC9\xCD\xBB", "\u2554\u2550\u2557"},                      // the double box's top
      {"\xB0\xB1\xB2\xDB", "\u2591\u2592\u2593\u2588"},            // shades and the full block
      {"\x80\x82\x9E\xA8", "\u00C7\u00E9\u20A7\u00BF"},            // letters, peseta, question mark
      {"\xE0\xE3\xFB\xFE\xFF", "\u03B1\u03C0\u221A\u25A0\u00A0"},  // Greek, root, square, NBSP
      {"\x1b[1;33mA\x1b[0m\r\n\x7f", "\x1b[1;33mA\x1b[0m\r\n\x7f"},  // ANSI and ASCII untouched
  };
  for (const auto& c : cases) EXPECT_EQ(cp437_to_utf8(c.cp437), c.utf8) << c.cp437;
}

// Below 0x20 only the bytes the door and its screens use as controls stay controls: the
// bell, backspace, tab, line feed, form feed (the plain-text clear screen), carriage
// return and ESC (every ANSI sequence). Every other byte of the low row is one of the
// picture glyphs the screens draw (NUL the blank the local screen draws for it), and a
// UTF-8 terminal would draw nothing for it. 0x7F stays the delete the local screen takes
// for a backspace.
TEST_F(Charset, TheLowRowGoesOutAsPictureGlyphsAndTheControlsStay) {
  struct {
    char byte;
    const char* utf8;
  } cases[] = {
      {'\x00', " "},      {'\x01', "\u263A"}, {'\x02', "\u263B"}, {'\x03', "\u2665"},
      {'\x04', "\u2666"}, {'\x05', "\u2663"}, {'\x06', "\u2660"}, {'\x07', "\a"},
      {'\x08', "\b"},     {'\x09', "\t"},     {'\x0A', "\n"},     {'\x0B', "\u2642"},
      {'\x0C', "\f"},     {'\x0D', "\r"},     {'\x0E', "\u266B"}, {'\x0F', "\u263C"},
      {'\x10', "\u25BA"}, {'\x11', "\u25C4"}, {'\x12', "\u2195"}, {'\x13', "\u203C"},
      {'\x14', "\u00B6"}, {'\x15', "\u00A7"}, {'\x16', "\u25AC"}, {'\x17', "\u21A8"},
      {'\x18', "\u2191"}, {'\x19', "\u2193"}, {'\x1A', "\u2192"}, {'\x1B', "\x1B"},
      {'\x1C', "\u221F"}, {'\x1D', "\u2194"}, {'\x1E', "\u25B2"}, {'\x1F', "\u25BC"},
      {'\x7F', "\x7F"},
  };
  for (const auto& c : cases) {
    const std::string byte(1, c.byte);
    const std::string utf8 = c.utf8;
    EXPECT_EQ(cp437_to_utf8(byte), utf8) << int(c.byte);
    CaptureConnection below;
    Utf8Connection line(below);
    line.write(byte.data(), 1);
    EXPECT_EQ(below.sent, utf8) << int(c.byte);
  }
  // The sun between two colour changes, as the opening screen has it.
  EXPECT_EQ(cp437_to_utf8("\x1b[1;33m\x0F\x1b[0m \xDB"), "\x1b[1;33m\u263C\x1b[0m \u2588");
}

TEST_F(Charset, EveryCp437CharacterComesBackFromItsUtf8) {
  Utf8Connection line(caller);
  for (int b = 0x80; b < 0x100; ++b)
    caller.push(cp437_to_utf8(std::string(1, static_cast<char>(b))));
  for (int b = 0x80; b < 0x100; ++b) {
    ASSERT_TRUE(line.char_waiting()) << b;
    EXPECT_EQ(line.get_char(), b);
  }
  EXPECT_FALSE(line.char_waiting());
  EXPECT_EQ(line.get_char(), -1);
}

TEST_F(Charset, AWriteThroughTheLineIsTranslatedAndFlushedBelow) {
  Utf8Connection line(caller);
  line.write("\xDA\xC4\xBF ok", 6);
  line.flush();
  EXPECT_EQ(caller.sent, "\u250C\u2500\u2510 ok");
  EXPECT_EQ(caller.flushes, 1);
  EXPECT_TRUE(line.carrier());
  caller.hung_up = true;
  EXPECT_FALSE(line.carrier());
}

// ---- input -----------------------------------------------------------------------------

// The line below does the waiting: what the door asks of a full or a watched line must
// reach it through the translation.
class FullWatchedLine : public CaptureConnection {
 public:
  void write(const char* data, size_t n) override {
    next_wait_for_room_ms(kWorkAfterMs, 1000);  // as a send that has waited long enough
    CaptureConnection::write(data, n);
  }
  int carrier_watch_ms() const override { return 100; }
};

TEST_F(Charset, TheLineBelowGetsTheWorkForAFullLineAndWatchesItsCarrier) {
  FullWatchedLine line;
  Utf8Connection utf8(line);
  bool done = false;
  utf8.set_work_while_full([&] { done = true; });
  utf8.write("\xdb", 1);
  EXPECT_TRUE(done);
  EXPECT_EQ(utf8.carrier_watch_ms(), 100);
}

TEST_F(Charset, TypedUtf8BecomesCp437OrAQuestionMark) {
  struct {
    const char* name;
    std::string typed, read;
  } cases[] = {
      {"ASCII", "Ann\r\b\x1b[A", "Ann\r\b\x1b[A"},
      {"two bytes", "Ren\u00E9e",
       "Ren\x82"
       "e"},
      {"three bytes", "\u2591\u03C0", "\xB0\xE3"},
      {"not in CP437", "\u20AC\u4E2D!",
       "?"
       "?!"},
      {"four bytes", "\U0001F600.", "?."},
      {"a picture glyph is no control code", "\u266A\u263A\u2302", "???"},
      {"over-long ASCII", "\xC1\x81\xE0\x80\x8D", "???"},
      {"stray continuation", "\x80\xBFx", "??x"},
      {"broken off by ASCII", "\xC3x\xE2\x94y", "?x?y"},
      {"broken off by a new character", "\xE2\xC3\xA9", "?\x82"},
      {"bytes that start nothing", "\xF8\xFE\xFF", "???"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CaptureConnection typed;
    typed.push(c.typed);
    Utf8Connection line(typed);
    std::string read;
    for (int ch; (ch = line.get_char()) != -1;) read += static_cast<char>(ch);
    EXPECT_EQ(read, c.read);
  }
}

TEST_F(Charset, AHalfTypedCharacterWaitsForItsLastByte) {
  Utf8Connection line(caller);
  caller.push("\xE2\x96");   // the first two bytes of U+2588
  caller.push("\x88", 500);  // the last one later
  EXPECT_FALSE(line.char_waiting());
  EXPECT_EQ(line.get_char(), -1);
  clock.advance_ms(500);
  ASSERT_TRUE(line.char_waiting());
  EXPECT_EQ(line.get_char(), 0xDB);
}

// ---- the setting -----------------------------------------------------------------------

TEST_F(Charset, TheSettingTakesItsThreeValuesInAnyCase) {
  EXPECT_EQ(td.charset, "AUTO");
  for (const auto& [line, value] : {std::pair{"CHARSET=utf8", "UTF8"},
                                    {"charset = Cp437", "CP437"},
                                    {"Charset=auto", "AUTO"}}) {
    apply_config_setting(line, "DOOR.CFG");
    EXPECT_EQ(td.charset, value) << line;
  }
}

// ---- the probe -------------------------------------------------------------------------

const std::string kProbe = "\033[6n\xC3\xA2\033[6n";

struct ProbeCase {
  const char* name;
  std::string answer;  // what the terminal sends back, from 50 ms on
  int utf8;
  std::string erase;
  int64_t waited_ms;  // at most (a second and the wire time of 26 bytes at 38400 bps: 1006)
};

class Probe : public DoorFixture, public testing::WithParamInterface<ProbeCase> {};

TEST_P(Probe, TellsTheTerminalsApartAndErasesTheCharacter) {
  const ProbeCase& c = GetParam();
  remote(38400);
  caller.push("typed before");
  caller.push(c.answer, 50);
  EXPECT_EQ(TDDetectUTF8(), c.utf8);
  EXPECT_EQ(caller.sent, kProbe + c.erase);
  EXPECT_LE(clock.now_ms, c.waited_ms);
  EXPECT_TRUE(caller.incoming.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, Probe,
    testing::Values(ProbeCase{"Utf8", "\033[3;10R\033[3;11R", 1, "\b \b", 100},
                    ProbeCase{"Cp437", "\033[3;10R\033[3;12R", 0, "\b \b\b \b", 100},
                    ProbeCase{"Utf8ThroughNoise", "x\033[\033[24;79Rz\033[24;80R", 1, "\b \b", 100},
                    ProbeCase{"AnotherRow", "\033[3;80R\033[4;1R", 0, "\b \b\b \b", 100},
                    ProbeCase{"OneAnswerOnly", "\033[3;10R", 0, "\b \b\b \b", 1006},
                    ProbeCase{"NoAnswer", "", 0, "\b \b\b \b", 1006},
                    ProbeCase{"NotAnAnswer", "\033[3;10X^[[6n", 0, "\b \b\b \b", 1006}),
    [](const testing::TestParamInfo<ProbeCase>& info) { return info.param.name; });

TEST_F(Charset, ThePatienceGrowsOnASlowLine) {
  remote(300);
  EXPECT_EQ(TDDetectUTF8(), 0);
  EXPECT_EQ(clock.now_ms, 1000 + 10 * (10 + 16) * 1000 / 300);  // and no time slice more
  EXPECT_LT(clock.now_ms, 6000);  // still less than ANSI detection waits for its answer
}

TEST_F(Charset, TheProbeSendsNothingInLocalMode) {
  EXPECT_EQ(TDDetectUTF8(), 0);
  EXPECT_EQ(clock.now_ms, 0);
}

TEST_F(Charset, CarrierLostDuringTheProbeEndsQuietly) {
  remote();
  caller.hang_up_when_done();
  EXPECT_EQ(run([] { TDDetectUTF8(); }), 0);
}

// ---- the choice ------------------------------------------------------------------------

struct ChoiceCase {
  const char* name;
  const char* setting;
  int ansi;
  std::string answer;
  int utf8;
  bool probed;
};

class Choice : public DoorFixture, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(Choice, FollowsTheSettingAndTheProbe) {
  const ChoiceCase& c = GetParam();
  remote();
  td.charset = c.setting;
  caller.push(c.answer, 50);
  EXPECT_EQ(TDSelectCharset(c.ansi), c.utf8);
  EXPECT_EQ(caller.sent.find(kProbe) == 0, c.probed) << caller.sent;
  if (!c.probed) {
    EXPECT_EQ(caller.sent, "");
  }
  caller.sent.clear();
  TDCommPuts("\xCD");
  EXPECT_EQ(caller.sent, c.utf8 ? "\u2550" : "\xCD");
  EXPECT_EQ(td.connection == &caller, !c.utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, Choice,
    testing::Values(ChoiceCase{"AutoUtf8", "AUTO", 1, "\033[1;1R\033[1;2R", 1, true},
                    ChoiceCase{"AutoCp437", "AUTO", 1, "\033[1;1R\033[1;3R", 0, true},
                    ChoiceCase{"AutoPlainText", "AUTO", 0, "", 0, false},
                    ChoiceCase{"Utf8WithoutAsking", "UTF8", 1, "", 1, false},
                    ChoiceCase{"Utf8ForPlainTextToo", "UTF8", 0, "", 1, false},
                    ChoiceCase{"Cp437WithoutAsking", "CP437", 1, "", 0, false}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

// The door's own output operations reach the caller in UTF-8 once the choice is made; the
// local screen keeps the CP437 characters.
TEST_F(Charset, TheDoorsOutputGoesThroughTheTranslation) {
  remote();
  td.charset = "UTF8";
  TDSelectCharset(1);
  TDPrintf("\xB3%s\xB3", "\xFE");
  TDCommFlush();
  EXPECT_EQ(caller.sent, "\u2502\u25A0\u2502");
  EXPECT_EQ(ui.screen.row_text(1).substr(0, 3), "\xB3\xFE\xB3");
  caller.push("\u00E9");
  EXPECT_EQ(TDCommGetch(), 0x82);
}

}  // namespace
