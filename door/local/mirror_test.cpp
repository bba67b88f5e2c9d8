/*
 * Feeds bytes to the local mirror and checks what the window then holds: its text, cursor, colours
 * and the parser's state. Most cases are entries of a table that share one test body. Behaviour
 * that needs steps in between, such as scrolling above a drawn status line, has tests of its own.
 * The conversions between attributes and sequences are checked separately and then against each
 * other, by sending the sequence of each attribute back through the mirror.
 */
#include "door/local/mirror.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "door/local/statusline.h"
#include "door/testing/door_fixture.h"

namespace {

using MirrorTest = DoorFixture;

// One run of the mirror: the bytes written, then the rows, cursor and colours expected.
struct ScreenCase {
  const char* name;
  std::string bytes;
  std::vector<std::pair<int, std::string>> rows;  // row number, text without trailing blanks
  int cursor_row, cursor_col;
  // A case names its colours only when it expects something other than 7 on 0, the colours that
  // code 0 sets. Blink counts as 8 in the background, so codes 5 and 42 together give 8 + 2 = 10.
  int fore = 7, back = 0;
};

// GoogleTest finds this through the argument's type and prints a failing case by its name instead
// of dumping the struct's bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class MirrorScreenTest : public DoorFixture, public testing::WithParamInterface<ScreenCase> {};

TEST_P(MirrorScreenTest, ShowsTheBytesAsExpected) {
  const ScreenCase& c = GetParam();
  // The bytes go in as a C string, so a zero byte inside a case would cut it short.
  LocalPuts(c.bytes.c_str());
  for (const auto& [r, text] : c.rows) EXPECT_EQ(row(r), text) << "row " << r;
  EXPECT_EQ(cursor_row(), c.cursor_row);
  EXPECT_EQ(cursor_col(), c.cursor_col);
  EXPECT_EQ(ui.UIFore, c.fore);
  EXPECT_EQ(ui.UIBack, c.back);
  // Dropped sequences must also bring the parser back to plain text, or it would take the text
  // that follows for parameters.
  EXPECT_EQ(td.mirror.state, MirrorState::kGround);
}

// Joined with + because a hex escape swallows every hex digit after it: written in one literal,
// ESC and "A" would become a single character.
const std::string E = "\x1b";

// Some expectations need arithmetic. After eight characters the cursor is at column 9, itself a
// tab stop, so the tab writes eight blanks and X lands in column 17. An empty number counts as 0,
// so "31;;32" sets red, resets, then sets green. Of the 300 digits, 252 fit in MirrorParams; the
// 253rd makes the parser abandon the sequence, and the remaining 47 appear as text with the "A",
// leaving the cursor at column 49.
INSTANTIATE_TEST_SUITE_P(
    Sequences, MirrorScreenTest,
    testing::Values(
        ScreenCase{"LineFeedStartsTheNextLine", "ab\ncd", {{1, "ab"}, {2, "cd"}}, 2, 3},
        ScreenCase{"CarriageReturn", "abc\rX", {{1, "Xbc"}}, 1, 2},
        ScreenCase{"BackspaceAndDeleteMoveLeftWithoutErasing", "abc\b\x7f", {{1, "abc"}}, 1, 2},
        ScreenCase{"TabToTheNextEighthColumn", "ab\tc", {{1, "ab      c"}}, 1, 10},
        ScreenCase{"TabAtAStopStillWritesASpace", "12345678\tX", {{1, "12345678        X"}}, 1, 18},
        ScreenCase{"FormFeedClearsAndHomes", "one\ntwo\x0c", {{1, ""}, {2, ""}}, 1, 1},
        ScreenCase{"EscapeNotStartingASequenceIsShown", E + "x", {{1, "\x1bx"}}, 1, 3},
        ScreenCase{"SecondEscapeMayStartASequence",
                   E + E + "[31mA",
                   {{1,
                     "\x1b"
                     "A"}},
                   1,
                   3,
                   4,
                   0},
        ScreenCase{"ColourAndBright", E + "[31;1m", {}, 1, 1, 12, 0},
        ScreenCase{"ColourReset", E + "[31;1;44m" + E + "[0m", {}, 1, 1, 7, 0},
        ScreenCase{"EmptyLastNumberIsZero", E + "[1;44m" + E + "[31;m", {}, 1, 1, 7, 0},
        ScreenCase{"EmptyMiddleNumberIsZero", E + "[1;44m" + E + "[31;;32m", {}, 1, 1, 2, 0},
        ScreenCase{"BackgroundAndBlink", E + "[5;42;36m", {}, 1, 1, 3, 10},
        ScreenCase{"RowAndColumn", E + "[5;10H", {}, 5, 10},
        ScreenCase{"RowAlone", E + "[5;10H" + E + "[7H", {}, 7, 1},
        ScreenCase{"FIsLikeH", E + "[5;10H" + E + "[3;4F", {}, 3, 4},
        ScreenCase{"BareHHomes", E + "[5;10H" + E + "[H", {}, 1, 1},
        ScreenCase{"RowWithoutColumnIsDropped", E + "[5;10H" + E + "[3;H", {}, 5, 10},
        ScreenCase{"GotoClampsToTheWindow", E + "[40;99H", {}, 23, 80},
        ScreenCase{
            "MovesByOne", E + "[5;10H" + E + "[A" + E + "[C" + E + "[C" + E + "[D", {}, 4, 11},
        ScreenCase{"MovesByCount", E + "[5;10H" + E + "[3B" + E + "[4D", {}, 8, 6},
        ScreenCase{"MovesStopAtTheEdges", E + "[5;10H" + E + "[99A" + E + "[99D", {}, 1, 1},
        ScreenCase{"MovesStopAboveTheStatusLine", E + "[99B" + E + "[99C", {}, 23, 80},
        ScreenCase{"EraseToEndOfLine", "abcdef" + E + "[4D" + E + "[K", {{1, "ab"}}, 1, 3},
        ScreenCase{"SaveAndRestore", E + "[5;10H" + E + "[s" + E + "[H" + E + "[u", {}, 5, 10},
        ScreenCase{"ReportIsARestore", E + "[6;7H" + E + "[s" + E + "[H" + E + "[6n", {}, 6, 7},
        ScreenCase{"ClearOnlyWithTwo", "kept" + E + "[1J" + E + "[0J", {{1, "kept"}}, 1, 5},
        ScreenCase{"ClearWithTwo", "gone\nalso" + E + "[2J", {{1, ""}, {2, ""}}, 1, 1},
        ScreenCase{"UnknownFinalIsDropped", "a" + E + "[12z" + E + "[?b", {{1, "ab"}}, 1, 3},
        ScreenCase{"OverLongSequenceIsDropped",
                   E + "[5;1H" + E + "[" + std::string(300, '1') + "A",
                   {{5, std::string(47, '1') + "A"}},
                   5,
                   49}),
    [](const testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

TEST_F(MirrorTest, ColourOfEachCellIsTheCurrentColour) {
  // Code 33 is PC colour 6, bright adds 8 and code 44 is background 1, hence 0x1E for the "Y".
  LocalPuts("\x1b[0;1;33;44mY\x1b[0;37;40mn");
  EXPECT_EQ(attr(1, 1), 0x1E);
  EXPECT_EQ(attr(1, 2), 0x07);
}

TEST_F(MirrorTest, ASequenceMaySpanManyCalls) {
  // One byte per call, so the state and the digits read so far must survive in td.mirror between
  // calls.
  for (char c : std::string("\x1b[12;34H")) LocalPutch(c);
  EXPECT_EQ(cursor_row(), 12);
  EXPECT_EQ(cursor_col(), 34);
}

TEST_F(MirrorTest, BellSoundsAndLeavesTheWindowAlone) {
  LocalPuts("a\ab");
  EXPECT_EQ(local.bells, 1);
  EXPECT_EQ(row(1), "ab");
}

TEST_F(MirrorTest, LineFeedOnTheLastRowScrollsTheWindowOnly) {
  td.TDUserName = "Status Owner";
  UpdateStatusLine();
  // Copied before any scrolling, to show afterwards that only rows 1-23 moved.
  const std::string status24 = ui.screen.row_text(24), status25 = ui.screen.row_text(25);
  LocalPuts("top\n");
  LocalPuts("\x1b[23;1Hbottom\n");
  EXPECT_EQ(row(1), "");  // "top" scrolled away, and row 2 moved up
  EXPECT_EQ(row(22), "bottom");
  EXPECT_EQ(row(23), "");
  EXPECT_EQ(cursor_row(), 23);
  EXPECT_EQ(cursor_col(), 1);
  EXPECT_EQ(ui.screen.row_text(24), status24);
  EXPECT_EQ(ui.screen.row_text(25), status25);
}

TEST_F(MirrorTest, WritingPastColumn80OfTheLastRowScrolls) {
  LocalPuts("\x1b[23;1H");
  // The first 80 fill row 23; the 81st ends up on row 23 again, after the full row has moved up to
  // 22.
  LocalPuts(std::string(81, 'w').c_str());
  EXPECT_EQ(row(22), std::string(80, 'w'));
  EXPECT_EQ(row(23), "w");
  EXPECT_EQ(attr(24, 1), 0x07);  // no status line drawn: rows 24-25 untouched
}

TEST_F(MirrorTest, ACursorLeftOnTheStatusRowsScrollsAndRedrawsTheStatusLine) {
  td.TDUserName = "Status Owner";
  LocalPuts("first\n");
  // Puts the cursor where the mirror itself never leaves it. The next byte must first scroll rows
  // 1-23, losing "first", and then be written at the start of row 23. The status line appears
  // although the test never draws it.
  UICursorMove(24, 10);
  LocalPutch('z');
  EXPECT_EQ(row(1), "");
  EXPECT_EQ(row(23), "z");
  EXPECT_EQ(cursor_row(), 23);
  EXPECT_EQ(cursor_col(), 2);
  EXPECT_EQ(row(24).substr(0, 13), " Status Owner");
  EXPECT_EQ(attr(25, 1), 0x70);
}

struct AnsiCase {
  int attr;
  std::string seq;
};

class IbmToAnsiTest : public testing::TestWithParam<AnsiCase> {};

TEST_P(IbmToAnsiTest, ResetsThenNamesBothColours) {
  // The longest sequence, with both blink and bright, takes 14 characters and the ending zero, so
  // 16 bytes are enough.
  char out[16];
  EXPECT_EQ(std::string(ibmtoansi(GetParam().attr, out)), GetParam().seq);
}

// PC and ANSI colours swap red and blue. 0x9C splits into blink (5), background 1 (44) and
// foreground 12, which is bright (1) plus 4 (31).
INSTANTIATE_TEST_SUITE_P(
    Attributes, IbmToAnsiTest,
    testing::Values(AnsiCase{0x0E, E + "[0;1;33;40m"}, AnsiCase{0x07, E + "[0;37;40m"},
                    AnsiCase{0x1F, E + "[0;1;37;44m"}, AnsiCase{0x00, E + "[0;30;40m"},
                    AnsiCase{0x9C, E + "[0;5;1;31;44m"}, AnsiCase{0xF0, E + "[0;5;30;47m"}));

TEST_F(MirrorTest, EveryAttributeSurvivesTheRoundTripThroughItsSequence) {
  for (int a = 0; a < 256; ++a) {
    char seq[16];
    // Each sequence arrives on top of the previous attribute, so its leading 0 matters: going from
    // 0x0F to 0x10 without it would keep bright and give 0x18.
    LocalPuts(ibmtoansi(a, seq));
    EXPECT_EQ(ui.UIBack * 16 + ui.UIFore, a) << "attribute " << a;
  }
}

struct RenditionCase {
  int attr, code, result;
};

class SetTextAttributeTest : public testing::TestWithParam<RenditionCase> {};

TEST_P(SetTextAttributeTest, AppliesOneCode) {
  EXPECT_EQ(SetTextAttribute(GetParam().attr, GetParam().code), GetParam().result);
}

// A colour code replaces only its own three bits: 31 turns 0x9F into 0x9C, keeping blink,
// background and bright, and 41 turns 0x8F into 0xCF. Codes 4, 38 and 48 change nothing.
INSTANTIATE_TEST_SUITE_P(
    Codes, SetTextAttributeTest,
    testing::Values(RenditionCase{0x9E, 0, 0x07}, RenditionCase{0x04, 1, 0x0C},
                    RenditionCase{0x04, 5, 0x84}, RenditionCase{0x9F, 31, 0x9C},
                    RenditionCase{0x0C, 36, 0x0B}, RenditionCase{0x8F, 41, 0xCF},
                    RenditionCase{0x7F, 40, 0x0F}, RenditionCase{0x3A, 4, 0x3A},
                    RenditionCase{0x3A, 38, 0x3A}, RenditionCase{0x3A, 48, 0x3A}));

TEST(MirrorHelpers, DigitsAndAppending) {
  EXPECT_EQ(bindigit('0'), 1);
  EXPECT_EQ(bindigit('9'), 1);
  EXPECT_EQ(bindigit('a'), 0);
  EXPECT_EQ(bindigit(';'), 0);
  char s[8] = "ab";
  StrChar(s, 'c');
  EXPECT_STREQ(s, "abc");
}

}  // namespace
