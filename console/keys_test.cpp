/*
 * Checks that decode_keys turns a burst of terminal input into the expected local key codes, and
 * that alt_key gives the codes of Alt with a letter. A table row holds a burst, built with chars()
 * and fkey(), and the codes it must give; the parameterized test decodes that burst in one call,
 * so an escape sequence arrives whole. Codes up to 255 are characters, larger ones 256 plus a PC
 * scan code. An empty list means that the input gives no key.
 */
#include "console/keys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using console::decode_keys;
using console::TermInput;

// Characters typed at the terminal; function keys are added with fkey().
std::vector<TermInput> chars(const std::u32string& text) {
  std::vector<TermInput> in;
  for (char32_t c : text) in.push_back({false, static_cast<int>(c)});
  return in;
}

// The flag is needed because the two number ranges overlap: the value of a curses code such as
// KEY_UP is also that of a Unicode character.
TermInput fkey(int curses) { return {true, curses}; }

struct DecodeCase {
  // Becomes the end of the test's name, so it must be unique in the table and hold no spaces or
  // punctuation.
  const char* name;
  std::vector<TermInput> input;
  std::vector<int> keys;
};

class DecodeKeysTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeKeysTest, GivesTheLocalKeyCodes) {
  EXPECT_EQ(decode_keys(GetParam().input), GetParam().keys);
}

// A hex escape takes in every hex digit after it, so "\x1b" is split from a following d, D, a or
// 1; q or O can follow directly. Nul is built with a length because a plain literal would end at
// the zero and give an empty burst.
INSTANTIATE_TEST_SUITE_P(
    Keys, DecodeKeysTest,
    testing::Values(
        DecodeCase{"Enter", chars(U"\r"), {13}}, DecodeCase{"KeypadEnter", {fkey(KEY_ENTER)}, {13}},
        DecodeCase{"BackspaceAsDel", chars(U"\x7f"), {8}},
        DecodeCase{"BackspaceAsBs", chars(U"\b"), {8}},
        DecodeCase{"BackspaceAsCursesKey", {fkey(KEY_BACKSPACE)}, {8}},
        DecodeCase{"ControlCharacters", chars(U"\x01\x03\t"), {1, 3, 9}},
        DecodeCase{"Nul", chars(std::u32string(1, U'\0')), {}},
        DecodeCase{
            "CursesFunctionKeys",
            {fkey(KEY_F(1)), fkey(KEY_F(6)), fkey(KEY_F(7)), fkey(KEY_F(9)), fkey(KEY_F(10))},
            {315, 320, 321, 323, 324}},
        DecodeCase{"CursesCursorKeys",
                   {fkey(KEY_HOME), fkey(KEY_UP), fkey(KEY_PPAGE), fkey(KEY_LEFT), fkey(KEY_RIGHT),
                    fkey(KEY_END), fkey(KEY_DOWN), fkey(KEY_NPAGE), fkey(KEY_IC), fkey(KEY_DC)},
                   {327, 328, 329, 331, 333, 335, 336, 337, 338, 339}},
        DecodeCase{"ResizeIsNoKey", {fkey(KEY_RESIZE)}, {}},
        DecodeCase{"XtermCursorKeys",
                   chars(U"\x1b[A\x1b[B\x1b[C\x1b[D\x1b[H\x1b[F"),
                   {328, 336, 333, 331, 327, 335}},
        DecodeCase{"ApplicationCursorKeys", chars(U"\x1bOA\x1bOD\x1bOH"), {328, 331, 327}},
        DecodeCase{"Vt220EditingKeys",
                   chars(U"\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~"),
                   {327, 338, 339, 335, 329, 337}},
        DecodeCase{"FunctionKeySequences",
                   chars(U"\x1bOP\x1b[15~\x1b[17~\x1b[18~\x1b[20~\x1b[21~"),
                   {315, 319, 320, 321, 323, 324}},
        DecodeCase{"LinuxConsoleF1", chars(U"\x1b[[A\x1b[[E"), {315, 319}},
        DecodeCase{"AltD",
                   chars(U"\x1b"
                         "d"),
                   {288}},
        DecodeCase{"AltUpperCaseD",
                   chars(U"\x1b"
                         "D"),
                   {288}},
        DecodeCase{"AltRowEnds",
                   chars(U"\x1bq\x1bp\x1b"
                         "a\x1bl\x1bz\x1bm"),
                   {272, 281, 286, 294, 300, 306}},
        DecodeCase{"LoneEscape", chars(U"\x1b"), {27}},
        DecodeCase{"TwoEscapes", chars(U"\x1b\x1b"), {27, 27}},
        DecodeCase{"EscapeThenDigit",
                   chars(U"\x1b"
                         "1"),
                   {27, '1'}},
        DecodeCase{"EscapeThenCursesKey", {chars(U"\x1b")[0], fkey(KEY_UP)}, {27, 328}},
        DecodeCase{"UnknownSequenceIsDropped", chars(U"\x1b[1;5Ax"), {'x'}},
        DecodeCase{"UnfinishedSequence", chars(U"\x1b["), {27, '['}},
        DecodeCase{"AltOThenCharacter", chars(U"\x1bOx"), {280, 'x'}},
        DecodeCase{"MixedBurst", chars(U"ab\x1b[Ac\r"), {'a', 'b', 328, 'c', 13}},
        DecodeCase{"UnicodeBackToCp437", chars(U"é░Ä■"), {0x82, 0xB0, 0x8E, 0xFE}},
        DecodeCase{"UnicodeOutsideCp437", chars(U"€x"), {'x'}}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(AltKeyTest, FollowsThePcKeyboardRows) {
  const std::string rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  // Scan codes of Q, A and Z; they rise by one along each row.
  const int first[] = {16, 30, 44};
  for (int r = 0; r < 3; ++r) {
    for (size_t i = 0; i < rows[r].size(); ++i) {
      // For example, p is at index 9 of the first row: 256 + 16 + 9 = 281, as AltRowEnds expects
      // too.
      EXPECT_EQ(console::alt_key(rows[r][i]), 256 + first[r] + static_cast<int>(i)) << rows[r][i];
    }
  }
  EXPECT_EQ(console::alt_key('1'), -1);
  EXPECT_EQ(console::alt_key('['), -1);
}

}  // namespace
