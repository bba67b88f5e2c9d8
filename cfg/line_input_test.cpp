// The line input of every entry: what is taken, what is echoed, what ends it.
#include "cfg/line_input.h"

#include <gtest/gtest.h>

#include "cfg/cfg_testing.h"
#include "cfg/screen_areas.h"
#include "console/conio.h"

namespace cfg {
namespace {

class LineInput : public CfgTest {
 public:
  // Reads an entry in the window (11, 24, 36, 25), white on blue.
  int entry(int lenght, Accept accept = Accept::kText) {
    use_window(11, 24, 36, 25, kWhite, kBlue);
    return gets_col(line, lenght, accept);
  }
  std::string line = "old";
};

TEST_F(LineInput, NothingTypedKeepsTheString) {
  keys({kEnter});
  EXPECT_EQ(entry(25), 0);
  EXPECT_EQ(line, "old");
}

TEST_F(LineInput, TypedTextIsEchoedAtTheWindowAndReturned) {
  type("Chain mail");
  keys({kEnter});
  EXPECT_EQ(entry(25), 1);
  EXPECT_EQ(line, "Chain mail");
  EXPECT_EQ(text(screen(), 24, 11, 21), "Chain mail ");
  EXPECT_TRUE(attrs(screen(), 24, 11, 20, 0x1F));
  EXPECT_EQ(screen().cursor_col, 11);  // Enter went back to the window's left edge
}

TEST_F(LineInput, AFullLineTakesOnlyBackspaceAndEnter) {
  type(std::string(24, 'a'));
  type("bc");  // the 25th and 26th cannot be typed
  keys({kBackspace});
  type("zy");  // one more fits again
  keys({kEnter});
  EXPECT_EQ(entry(25), 1);
  EXPECT_EQ(line, std::string(23, 'a') + "z");
  EXPECT_EQ(text(screen(), 24, 11, 36), std::string(23, 'a') + "z  ");
}

TEST_F(LineInput, BackspaceAndDeleteTakeBackAndClearTheRest) {
  type("abcd");
  keys({kBackspace, 127});
  type("X");
  keys({kEnter});
  EXPECT_EQ(entry(25), 1);
  EXPECT_EQ(line, "abX");
  EXPECT_EQ(text(screen(), 24, 11, 15), "abX  ");
  EXPECT_TRUE(attrs(screen(), 24, 14, 36, 0x1F));  // cleared by the backspaces
}

TEST_F(LineInput, BackspaceOnAnEmptyLineTakesNothing) {
  keys({kBackspace, kBackspace});
  type("ok");
  keys({kEnter});
  EXPECT_EQ(entry(25), 1);
  EXPECT_EQ(line, "ok");
  EXPECT_EQ(text(screen(), 24, 11, 12), "ok");
}

TEST_F(LineInput, KeysWithoutACharacterAreNotText) {
  keys({'a', kLeft, kRight, kUp, kPgUp, console::key::F1, 27, 9, 'b', kEnter});
  EXPECT_EQ(entry(25), 1);
  EXPECT_EQ(line, "ab");
  EXPECT_EQ(text(screen(), 24, 11, 13), "ab ");
}

TEST_F(LineInput, CodePageCharactersAreText) {
  keys({0x82, 0xE1, kEnter});  // é ß
  EXPECT_EQ(entry(25), 1);
  EXPECT_EQ(line, "\x82\xE1");
}

TEST_F(LineInput, DigitsOnly) {
  type("-1x2 3");
  keys({kEnter});
  EXPECT_EQ(entry(6, Accept::kDigits), 1);
  EXPECT_EQ(line, "123");
  EXPECT_EQ(text(screen(), 24, 11, 14), "123 ");
}

TEST_F(LineInput, LengthOneTakesNothing) {
  type("abc");
  keys({kEnter});
  EXPECT_EQ(entry(1), 0);
  EXPECT_EQ(line, "old");
}

}  // namespace
}  // namespace cfg
