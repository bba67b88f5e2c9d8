#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "door/input.h"
#include "door/local/statusline.h"
#include "door/local/sysop_keys.h"
#include "door/output.h"
#include "door/testing/door_fixture.h"

namespace {

constexpr int kEsc = 27;
constexpr int kF9 = 323;
constexpr int kF10 = 324;

const std::string kWhite = "\x1b[0;1;37;40m";
const std::string kCyan = "\x1b[0;1;36;40m";
const std::string kGrey = "\x1b[0;37;40m";

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// What `n` backspaces that erase send.
std::string erase(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "\b \b";
  return out;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A caller on line; the sysop starts chat with F10 while the door waits for a key.
class ChatTest : public DoorFixture {
 protected:
  void SetUp() override {
    DoorFixture::SetUp();
    remote();
    keys({kF10});
  }

  // F9 at `at_ms` ends the visit in the middle of chat; the screen as chat had it is kept.
  void quit_at(int64_t at_ms) {
    keys({kF9}, at_ms);
    keep_screen_at_end();
  }
  void keep_screen_at_end() {
    register_exit_routine([this] { at_end = ui.screen; });
  }
  std::string end_row(int r) const {
    std::string text = at_end.row_text(r);
    return text.erase(text.find_last_not_of(' ') + 1);
  }

  // Runs the key wait in which chat happens; returns the key it gave back after chat.
  int wait_for_key() {
    int key = -1;
    EXPECT_EQ(run([&] { key = TDGetch(); }), std::nullopt);
    return key;
  }

  // Two colours on the screen and the cursor in the middle of it.
  void paint() {
    TDSetColor(12, 1);
    TDPuts("Red on blue\n");
    TDSetColor(7, 0);
    TDPuts("grey text");
    TDGotoXY(30, 7);
    UpdateStatusLine();
  }

  console::Screen at_end;
};

// ---- Line chat (a caller without ANSI) -------------------------------------------------

class LineChatTest : public ChatTest {
 protected:
  void SetUp() override {
    ChatTest::SetUp();
    td.TDAnsiColor = 0;
  }
};

TEST_F(LineChatTest, OnlyTheSysopsEscEndsChatAndTheScreenIsSentAgainUpToTheCursor) {
  TDPuts("Before chat\nsecond");
  clear_sent();
  type("hi");
  keys({kEsc}, 2000);
  keys({'z'}, 5000);
  caller.push("yo\x1b");
  EXPECT_EQ(wait_for_key(), 'z');  // the key wait went on after chat
  EXPECT_EQ(td.chat, 0);
  EXPECT_EQ(sent(),
            "\n\rChat mode entered..........\n\r"
            "hyio\x1b"
            "\n\rChat mode ended..........\n\r"
            "\x0c"
            "Before chat\n\rsecond \b \b");
  EXPECT_EQ(row(1), "Before chat");
  EXPECT_EQ(row(2), "second");
  EXPECT_EQ(cursor_row(), 2);
  EXPECT_EQ(cursor_col(), 7);
}

// A plain-text caller's terminal cannot be told where a row starts: each row before the
// cursor's ends after its last character that is not blank. A full row has no line end
// (the terminal has wrapped), and a blank row after it sends one space so that a terminal
// holding its cursor at column 80 moves on to it.
TEST_F(LineChatTest, EachRowBeforeTheCursorsEndsWithItsLastCharacter) {
  const std::string full(80, '=');
  TDPuts(("Top  \n\n" + full + "  two\n" + full + "\nlast").c_str());  // rows 1-7
  const console::Screen before = ui.screen;
  clear_sent();
  keys({kEsc}, 1000);
  keys({'z'}, 5000);
  EXPECT_EQ(wait_for_key(), 'z');
  const std::string after = sent().substr(sent().rfind('\x0c') + 1);
  EXPECT_EQ(after, "Top\n\r\n\r" + full + "  two\n\r" + full + " \n\rlast \b \b");
  for (int r = 1; r <= 23; ++r) EXPECT_EQ(ui.screen.row_text(r), before.row_text(r)) << r;
  EXPECT_EQ(cursor_row(), 7);
  EXPECT_EQ(cursor_col(), 5);
}

TEST_F(LineChatTest, F10DuringChatDoesNothing) {
  keys({kF10, 'a', kF10, 'b', kEsc});
  keys({'z'}, 5000);
  EXPECT_EQ(wait_for_key(), 'z');
  EXPECT_EQ(count(sent(), "Chat mode entered"), 1u);
  EXPECT_TRUE(contains(sent(), "\n\rab\n\rChat mode ended"));
}

TEST_F(LineChatTest, EnterSpaceAndBackspaceFromEitherSide) {
  type("a b\bc\r");
  keys({kEsc}, 1000);
  keys({'z'}, 5000);
  caller.push("d e\x7f\r", 500);
  wait_for_key();
  EXPECT_TRUE(contains(
      sent(), "entered..........\n\ra b\b \bc\n\r\n\rd e\b \b\n\r\n\r\n\rChat mode ended"));
}

TEST_F(LineChatTest, AWordTypedIntoColumn80MovesToTheNextLine) {
  type(std::string(72, 'a') + " bcdefgh");
  quit_at(1000);
  EXPECT_EQ(run([] { TDGetch(); }), 0);
  // "Chat mode entered" is on row 2; typing started on row 3.
  EXPECT_EQ(end_row(3), std::string(72, 'a'));
  EXPECT_EQ(end_row(4), "bcdefgh");
  EXPECT_TRUE(contains(sent(), std::string(72, 'a') + " bcdefg" + erase(6) + " \n\rbcdefgh"));
}

TEST_F(LineChatTest, ALineWithoutASpaceSimplyRunsOn) {
  type(std::string(79, 'a') + "bc");
  quit_at(1000);
  EXPECT_EQ(run([] { TDGetch(); }), 0);
  EXPECT_EQ(end_row(3), std::string(79, 'a') + "b");  // the letter lands in column 80
  EXPECT_EQ(end_row(4), "c");
}

TEST_F(LineChatTest, HangingUpEndsTheProgram) {
  caller.push("bye");
  caller.hang_up_when_done();
  keep_screen_at_end();
  EXPECT_EQ(run([] { TDGetch(); }), 0);
  EXPECT_EQ(end_row(3), "bye");
  EXPECT_FALSE(contains(sent(), "Chat mode ended"));
}

// ---- Split-screen chat (a caller with ANSI) --------------------------------------------

using SplitChatTest = ChatTest;

TEST_F(SplitChatTest, DrawsTheDividingLineWithItsTitle) {
  quit_at(1000);
  EXPECT_EQ(run([] { TDGetch(); }), 0);
  const std::string line32(32, '\xcd'), line35(35, '\xcd');
  EXPECT_EQ(end_row(11), line32 + "[ Chat Mode ]" + line35);
  EXPECT_EQ(at_end.at(11, 1).attr, 0x0E);
  EXPECT_EQ(at_end.at(11, 33).attr, 0x0E);
  EXPECT_EQ(at_end.at(11, 34).attr, 0x0A);
  EXPECT_EQ(at_end.at(11, 44).attr, 0x0A);
  EXPECT_EQ(at_end.at(11, 45).attr, 0x0E);
  EXPECT_EQ(at_end.at(11, 80).attr, 0x0E);
  for (int r : {1, 10, 12, 23}) EXPECT_EQ(end_row(r), "") << r;
  EXPECT_EQ(at_end.cursor_row, 1);
  EXPECT_EQ(at_end.cursor_col, 1);
  EXPECT_EQ(sent(), "\x1b[2J\x1b[H\x1b[11;1H\x1b[0;1;33;40m" + std::string(80, '\xcd') +
                        "\x1b[11;33H[\x1b[0;1;32;40m Chat Mode \x1b[0;1;33;40m]\x1b[1;1H" + kWhite);
}

TEST_F(SplitChatTest, EachSideWritesInItsOwnHalfAndColour) {
  type("a");
  keys({'c'}, 1000);
  caller.push("b", 500);
  quit_at(2000);
  EXPECT_EQ(run([] { TDGetch(); }), 0);
  EXPECT_TRUE(
      ends_with(sent(), kWhite + "\x1b[1;1Ha" + kCyan + "\x1b[12;1Hb" + kWhite + "\x1b[1;2Hc"));
  EXPECT_EQ(end_row(1), "ac");
  EXPECT_EQ(end_row(12), "b");
  EXPECT_EQ(at_end.at(1, 1).attr, 0x0F);
  EXPECT_EQ(at_end.at(12, 1).attr, 0x0B);
}

TEST_F(SplitChatTest, BackspaceStopsAtTheFirstColumn) {
  type("ab\b\bX\b\b\bY");
  quit_at(1000);
  EXPECT_EQ(run([] { TDGetch(); }), 0);
  EXPECT_EQ(end_row(1), "Y");
  EXPECT_EQ(count(sent(), "\b \b"), 3u);
}

TEST_F(SplitChatTest, TheCallersEscIsWrittenAndTheSysopsEndsChat) {
  paint();
  const console::Screen before = ui.screen;
  clear_sent();
  keys({kEsc}, 1000);
  keys({'z'}, 5000);
  caller.push("\x1bx\x0c");  // the form feed is ignored
  EXPECT_EQ(wait_for_key(), 'z');
  EXPECT_EQ(td.chat, 0);
  EXPECT_GE(clock.now_ms, 1000);
  EXPECT_TRUE(contains(sent(), kCyan +
                                   "\x1b[12;1H\x1b"
                                   "x" +
                                   kWhite + "\x1b[1;1H"));
  EXPECT_EQ(count(sent(), "\x0c"), 0u);
  // Both screens as before chat: colours, text, cursor.
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(ui.screen.row_text(r), before.row_text(r)) << r;
  EXPECT_EQ(attr(1, 1), 0x1C);
  EXPECT_EQ(attr(1, 12), 0x07);
  EXPECT_EQ(cursor_row(), 7);
  EXPECT_EQ(cursor_col(), 30);
  EXPECT_EQ(TDGetForeground(), 7);
  EXPECT_EQ(TDGetBackground(), 0);
  const std::string after = sent().substr(sent().rfind("\x1b[2J\x1b[H"));
  EXPECT_EQ(after.find("\x1b[2J\x1b[H\x1b[1;1H\x1b[0;1;31;44mRed on blue" + kGrey +
                       std::string(69, ' ') + "\x1b[2;1Hgrey text"),
            0u);
  EXPECT_TRUE(ends_with(after, kGrey + " \b\x1b[7;30H"));
}

// The caller's terminal is not trusted to wrap at column 80 (a wider one does not, and a
// cell it draws narrower or wider would move everything after it): each row of the
// restored screen starts with a cursor position of its own and holds that row's cells.
TEST_F(SplitChatTest, EachRestoredRowIsPlacedByACursorPositionOfItsOwn) {
  paint();
  TDGotoXY(1, 23);
  TDPuts("the last row, kept short of the corner");
  TDGotoXY(30, 7);
  const console::Screen before = ui.screen;
  clear_sent();
  keys({kEsc}, 1000);
  keys({'z'}, 5000);
  EXPECT_EQ(wait_for_key(), 'z');
  const std::string after = sent().substr(sent().rfind("\x1b[2J\x1b[H") + 7);
  size_t at = 0;
  for (int r = 1; r <= 23; ++r) {
    SCOPED_TRACE(r);
    const std::string place = "\x1b[" + std::to_string(r) + ";1H";
    ASSERT_EQ(after.compare(at, place.size(), place), 0) << after.substr(at, 40);
    at += place.size();
    const size_t next = r < 23 ? after.find("\x1b[" + std::to_string(r + 1) + ";1H", at)
                               : after.rfind(kGrey + " \b");
    ASSERT_NE(next, std::string::npos);
    std::string cells;  // the row's characters, its colour sequences left out
    for (size_t i = at; i < next; ++i) {
      if (after[i] == '\x1b')
        i = after.find('m', i);
      else
        cells += after[i];
    }
    EXPECT_EQ(cells, before.row_text(r).substr(0, r == 23 ? 78 : 80));
    at = next;
  }
  EXPECT_TRUE(ends_with(after, kGrey + " \b\x1b[7;30H"));
}

TEST_F(SplitChatTest, F9EndsTheDoorDuringChat) {
  keys({kF9, 'x'});
  bool routine_ran = false;
  register_exit_routine([&] { routine_ran = true; });
  EXPECT_EQ(run([] { TDGetch(); }), 0);
  EXPECT_TRUE(routine_ran);
  EXPECT_TRUE(contains(sent(), " Chat Mode "));
  EXPECT_EQ(local.keys.size(), 1u);  // the key after F9 was never read
}

TEST_F(SplitChatTest, HangingUpEndsTheProgram) {
  caller.push("abc");
  caller.hang_up_when_done();
  keep_screen_at_end();
  EXPECT_EQ(run([] { TDGetch(); }), 0);
  EXPECT_EQ(end_row(12), "abc");
}

TEST_F(SplitChatTest, WorksInLocalModeWithoutACaller) {
  td.TDBaudRate = 0;
  td.connection = nullptr;
  type("hi");
  keys({kEsc});
  keys({'z'}, 1000);
  TDPuts("kept");
  EXPECT_EQ(wait_for_key(), 'z');
  EXPECT_EQ(row(1), "kept");
  EXPECT_EQ(row(11), "");
  EXPECT_EQ(sent(), "");
}

// One side types a line more than its half holds, the other a single letter.
class ChatScrollTest : public ChatTest, public testing::WithParamInterface<bool> {
 protected:
  bool sysop_types() const { return GetParam(); }
  void type_as(bool sysop, const std::string& text, int64_t at_ms = 0) {
    if (sysop)
      type(text, at_ms);
    else
      caller.push(text, at_ms);
  }
};

TEST_P(ChatScrollTest, TheFullHalfKeepsItsLastFourLinesAndTheOtherHalfStays) {
  const bool sysop = sysop_types();
  const int first = sysop ? 1 : 12, other = sysop ? 12 : 1;
  const int text_attr = sysop ? 0x0F : 0x0B;
  for (int i = 1; i <= 10; ++i) type_as(sysop, "line " + std::to_string(i) + "\r");
  type_as(sysop, "next");
  type_as(!sysop, "x", 500);
  quit_at(1000);
  EXPECT_EQ(run([] { TDGetch(); }), 0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(end_row(first + i), "line " + std::to_string(7 + i));
    EXPECT_EQ(at_end.at(first + i, 1).attr, text_attr);
  }
  EXPECT_EQ(end_row(first + 4), "next");
  for (int r = first + 5; r <= first + 9; ++r) EXPECT_EQ(end_row(r), "") << r;
  EXPECT_EQ(end_row(other), "x");
  for (int r = other + 1; r <= other + 9; ++r) EXPECT_EQ(end_row(r), "") << r;
  EXPECT_EQ(end_row(11).substr(32, 13), "[ Chat Mode ]");
  EXPECT_EQ(count(sent(), "\x1b[K\n\r"), 10u);
}

INSTANTIATE_TEST_SUITE_P(Halves, ChatScrollTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Sysop" : "Caller");
                         });

// A line typed to the end of a half, in either half.
struct WrapCase {
  const char* name;
  std::string typed;
  std::string first_line, second_line;
  std::string sent_before_move, sent_after_move;  // around the move to the next line
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class ChatWrapTest : public ChatTest,
                     public testing::WithParamInterface<std::tuple<WrapCase, bool>> {};

TEST_P(ChatWrapTest, BreaksTheLineInTheSameHalf) {
  const auto& [c, sysop] = GetParam();
  const int first = sysop ? 1 : 12;
  if (sysop)
    type(c.typed);
  else
    caller.push(c.typed);
  quit_at(1000);
  EXPECT_EQ(run([] { TDGetch(); }), 0);
  EXPECT_EQ(end_row(first), c.first_line);
  EXPECT_EQ(end_row(first + 1), c.second_line);
  EXPECT_EQ(end_row(first + 2), "");
  const std::string move = "\x1b[" + std::to_string(first + 1) + ";1H";
  EXPECT_TRUE(ends_with(sent(), c.sent_before_move + move + c.sent_after_move)) << sent();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ChatWrapTest,
    testing::Combine(
        testing::Values(WrapCase{"PartialWordMoves", std::string(72, 'a') + " bcdefghi",
                                 std::string(72, 'a'), "bcdefghi", " bcdefg" + erase(7),
                                 "bcdefghi"},
                        WrapCase{"NoSpaceBreaksTheWord", std::string(79, 'a') + "bc",
                                 std::string(79, 'a'), "bc", "aa\n\r", "bc"},
                        WrapCase{"SpaceInColumn79BreaksTheLine", std::string(78, 'a') + " z",
                                 std::string(78, 'a'), "z", "aa", "z"},
                        WrapCase{"SpaceInColumn80BreaksTheLine", std::string(79, 'a') + " z",
                                 std::string(79, 'a'), "z", "aa", "z"}),
        testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<WrapCase, bool>>& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) ? "Sysop" : "Caller");
    });

}  // namespace
