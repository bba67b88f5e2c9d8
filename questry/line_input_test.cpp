// The bounded line input in a window.
#include "questry/line_input.h"

#include "questry/keyboard.h"
#include "questry/questry_testing.h"

namespace {

class LineInput : public QuestryTest {
 protected:
  // The input area of the editor: rows 19 to 23, white on black.
  void SetUp() override {
    QuestryTest::SetUp();
    conio::window(1, 19, 80, 23);
    conio::textattr(0x0F);
    conio::clrscr();
  }
};

TEST_F(LineInput, EchoesTheLineAndEndsOnTheNextRow) {
  line("Hello \x82t\xE9");  // code page 437 letters are taken as they are
  EXPECT_EQ(get_line(80), "Hello \x82t\xE9");
  EXPECT_EQ(text_at(19), "Hello \x82t\xE9");
  EXPECT_EQ(conio::wherex(), 1);
  EXPECT_EQ(conio::wherey(), 2);
  EXPECT_EQ(attr_at(19, 1), 0x0F);
}

TEST_F(LineInput, BackspaceTakesTheLastCharacterBack) {
  keyboard_.push_text("abcd");
  keys({8, 8, 127});
  keyboard_.push_text("xy");
  keys({8});
  line("z");
  EXPECT_EQ(get_line(80), "axz");
  EXPECT_EQ(text_at(19), "axz");
}

TEST_F(LineInput, BackspaceOnAnEmptyLineDoesNothing) {
  keys({8, 8});
  line("ok");
  EXPECT_EQ(get_line(80), "ok");
  EXPECT_EQ(text_at(19), "ok");
}

// Keys without a character, and control keys, are not part of a line.
TEST_F(LineInput, IgnoresKeysThatAreNoCharacters) {
  keys({'a', console::key::Left, console::key::F1, 27, 9, 1, 0x7F + 256, 'b'});
  line("");
  EXPECT_EQ(get_line(80), "ab");
}

TEST_F(LineInput, RefusesWhatIsPastTheLimitWithTheBell) {
  line("abcdefgh");
  EXPECT_EQ(get_line(5), "abcde");
  EXPECT_EQ(text_at(19), "abcde");
  EXPECT_EQ(keyboard_.bells, 3);
}

TEST_F(LineInput, ALimitOfNothingTakesOnlyEnter) {
  line("ab");
  EXPECT_EQ(get_line(0), "");
  EXPECT_EQ(keyboard_.bells, 2);
}

// A line longer than the window's width wraps, and Backspace erases across the wrap.
TEST_F(LineInput, WrapsAtTheWindowsEdgeAndErasesBackAcrossIt) {
  keyboard_.push_text(std::string(80, 'a') + "bc");
  keys({8, 8, 8});
  line("Z");
  EXPECT_EQ(get_line(200), std::string(79, 'a') + "Z");
  EXPECT_EQ(text_at(19), std::string(79, 'a') + "Z");
  EXPECT_EQ(text_at(20), "");
}

// A line that reaches the window's last cell scrolls the window; the text moves up with it
// and Backspace still erases the right cell.
TEST_F(LineInput, ScrollsInsideTheWindowOnly) {
  ui.screen.at(18, 1).ch = '#';
  conio::gotoxy(1, 5);
  keyboard_.push_text(std::string(80, 'q'));
  keys({8});
  line("");
  EXPECT_EQ(get_line(200), std::string(79, 'q'));
  EXPECT_EQ(text_at(22), std::string(79, 'q'));
  EXPECT_EQ(ui.screen.at(18, 1).ch, '#');
}

TEST_F(LineInput, AScriptThatRunsOutEndsTheRun) {
  keyboard_.push_text("abc");
  try {
    get_line(80);
    ADD_FAILURE() << "get_line returned";
  } catch (const ProgramEnded& end) {
    EXPECT_EQ(end.code, 1);
    EXPECT_EQ(end.signal, 0);
  }
}

}  // namespace
