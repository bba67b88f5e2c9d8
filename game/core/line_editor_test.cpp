#include "game/core/line_editor.h"

#include "game/testing/comms_call.h"

namespace {

using LineEditor = Comms;

struct Line {
  int ended;
  std::string text;
};

Line next_line(int margin = 75) {
  std::string s;
  int r = get_ln(margin, s);
  return {r, s};
}

TEST(IfChar, LastPositionCountedFromOne) {
  EXPECT_EQ(if_char("a b c", ' '), 4);
  EXPECT_EQ(if_char("abc", ' '), 0);
  EXPECT_EQ(if_char("", ' '), 0);
  EXPECT_EQ(if_char(" ", ' '), 1);
}

TEST_F(LineEditor, EnterOnAnEmptyLineGivesTheLineEndAlone) {
  keys("\r");
  Line l = next_line();
  EXPECT_EQ(l.ended, -1);
  EXPECT_EQ(l.text, "\n");
}

TEST_F(LineEditor, SeventyFourCharactersWithoutASpaceEndTheLine) {
  const std::string word(74, 'x');
  keys(word + "\r");
  Line l = next_line();
  EXPECT_EQ(l.ended, -1);
  EXPECT_EQ(l.text, word + "\n");
  Line after = next_line();  // the Enter after them is a line of its own: empty
  EXPECT_EQ(after.text, "\n");
}

TEST_F(LineEditor, AWordCrossingTheMarginMovesToTheNextLine) {
  const std::string start = std::string(60, 'a') + " ";
  keys(start + std::string(20, 'b') + "c\r");  // the 74th character is the 13th b
  Line first = next_line();
  EXPECT_EQ(first.ended, 0);
  EXPECT_EQ(first.text, std::string(60, 'a') + "\n");
  // The word is taken off the line (back onto the space, then blanks) and shown again
  // after "->".
  EXPECT_NE(
      seen().find(std::string(14, '\b') + std::string(14, ' ') + "\n->" + std::string(13, 'b')),
      std::string::npos)
      << seen();
  Line second = next_line();
  EXPECT_EQ(second.ended, -1);
  EXPECT_EQ(second.text, std::string(20, 'b') + "c\n");
}

TEST_F(LineEditor, BackspaceOnAnEmptyLineSendsNothing) {
  keys("\b");
  keys("\x7f");
  keys("\r");
  next_line();
  EXPECT_EQ(seen(), "\n");
}

TEST_F(LineEditor, DeleteIsABackspaceToo) {
  keys(
      "ab\x7f"
      "c\bd\r");
  Line l = next_line();
  EXPECT_EQ(l.text, "ad\n");
  EXPECT_NE(seen().find("ab\b \bc\b \bd"), std::string::npos) << seen();
}

TEST_F(LineEditor, BackspaceFindsTheWordAgain) {
  // "one tw" then back over "tw" and the space: the line holds no space any more, so a
  // full line breaks hard instead of carrying "one".
  keys("one tw\b\b\b");
  keys(std::string(71, 'z'));
  Line l = next_line();
  EXPECT_EQ(l.ended, -1);
  EXPECT_EQ(l.text, "one" + std::string(71, 'z') + "\n");
}

TEST_F(LineEditor, ControlKeysAreNotStored) {
  // A line feed would end the message in the file early; Ctrl-Z would cut the file.
  keys(
      "a\n\x1a\x01\x1b"
      "b\tc\r");
  Line l = next_line();
  EXPECT_EQ(l.text, "abc\n");
  EXPECT_EQ(seen(), "abc\n");
}

TEST_F(LineEditor, CodePageGlyphsAreStored) {
  keys("\x82t\xe9\r");
  EXPECT_EQ(next_line().text, "\x82t\xe9\n");
}

TEST_F(LineEditor, AShorterLineKeepsNothingOfTheOneBefore) {
  keys("a long first line\rshort\r");
  EXPECT_EQ(next_line().text, "a long first line\n");
  EXPECT_EQ(next_line().text, "short\n");
}

TEST_F(LineEditor, ResetForgetsACarriedWord) {
  keys(std::string(70, 'a') + " bbb" + "\r");
  EXPECT_EQ(next_line().ended, 0);
  reset_line_editor();
  EXPECT_EQ(next_line().text, "\n");
}

TEST_F(LineEditor, PauseIsAFewMilliseconds) {
  const int64_t before = clock.now_ms;
  short_pause();
  EXPECT_GT(clock.now_ms, before);
  EXPECT_LT(clock.now_ms - before, 50);
}

}  // namespace
