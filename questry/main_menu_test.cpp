// The main menu: paging through the records and marking the options.
#include <stdexcept>

#include "questry/questry_testing.h"

namespace {

using MainMenu = QuestryTest;

constexpr int kYellowOnBlue = 0x1E, kYellowOnGrey = 0x7E, kBlackOnGrey = 0x70;

// The marked option: the row (4, 5 or 6) drawn yellow on light grey.
int marked_option() {
  int marked = 0;
  for (int option = 1; option <= 3; ++option)
    if (ui.screen.at(3 + option, 2).attr == kYellowOnGrey) marked = marked == 0 ? option : -1;
  return marked;
}

TEST_F(MainMenu, DrawsTheIndexTheOptionsAndTheHelpLines) {
  write_questry(samples(49));
  ran_out(run());
  EXPECT_EQ(text_at(2, 36), "Record 0");
  EXPECT_EQ(row(4), " Read record" + std::string(68, ' '));
  EXPECT_EQ(text_at(5), " Change record");
  EXPECT_EQ(text_at(6), " Quit and save");
  EXPECT_EQ(row(23), "Use left right arrows to change record" + std::string(42, ' '));
  EXPECT_EQ(row(24), "Use up down arrows to mark options" + std::string(46, ' '));
  EXPECT_EQ(marked_option(), 1);
  for (int col : {2, 40, 80}) {
    EXPECT_EQ(attr_at(4, col), kYellowOnGrey) << col;  // the mark runs to the end of the line
    EXPECT_EQ(attr_at(5, col), kYellowOnBlue) << col;
  }
  for (int col : {1, 40, 80}) {
    EXPECT_EQ(attr_at(23, col), kBlackOnGrey) << col;
    EXPECT_EQ(attr_at(24, col), kBlackOnGrey) << col;
    EXPECT_EQ(attr_at(12, col) >> 4, 1) << col;  // the rest of the screen is blue
  }
  EXPECT_EQ(attr_at(2, 36), kYellowOnBlue);
}

// A 49-record file: indices 0 to 48, and the right arrow stops at 48.
TEST_F(MainMenu, TheRightArrowStopsAtTheLastRecordOfAFullSet) {
  write_questry(samples(49));
  repeat(kRight, 60);
  ran_out(run());
  EXPECT_EQ(q.index, 48);
  EXPECT_EQ(q.game_cnt, 48);
  EXPECT_EQ(text_at(2, 36), "Record 48");
}

// A shorter file: the index reaches one record past the file's end and the one after.
TEST_F(MainMenu, AShorterSetReachesTwoRecordsPastItsEnd) {
  write_questry(samples(10));
  repeat(kRight, 20);
  ran_out(run());
  EXPECT_EQ(q.index, 11);
}

TEST_F(MainMenu, TheLeftArrowAtTheFirstRecordStaysThere) {
  write_questry(samples(49));
  keys({kLeft, kRight, kRight, kLeft, kLeft, kLeft, kLeft});
  ran_out(run());
  EXPECT_EQ(q.index, 0);
  EXPECT_EQ(text_at(2, 36), "Record 0");
}

// The index is drawn over the old one: no digit of a longer number is left behind.
TEST_F(MainMenu, AShorterIndexLeavesNoDigitBehind) {
  write_questry(samples(49));
  repeat(kRight, 10);
  keys({kLeft});
  ran_out(run());
  EXPECT_EQ(text_at(2, 36), "Record 9");
}

TEST_F(MainMenu, TheArrowsMarkTheOptionsAndWrapRound) {
  struct {
    std::vector<int> keys;
    int marked;
  } cases[] = {
      {{kDown}, 2},
      {{kDown, kDown}, 3},
      {{kDown, kDown, kDown}, 1},  // down on "Quit and save" marks "Read record"
      {{kUp}, 3},
      {{kUp, kUp, kUp, kUp}, 3},
      {{kDown, kUp}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.keys));
    write_questry(samples(49));
    for (int k : c.keys) keys({k});
    ran_out(run());
    EXPECT_EQ(q.option, c.marked);
    EXPECT_EQ(marked_option(), c.marked);
  }
}

// The scan codes of the arrows are letters too: K, M, P and H act as the arrows do.
TEST_F(MainMenu, TheLettersOfTheScanCodesActAsArrows) {
  write_questry(samples(49));
  keys({'M', 'M', 'M', 'K', 'P', 'P', 'H'});
  ran_out(run());
  EXPECT_EQ(q.index, 2);
  EXPECT_EQ(q.option, 2);
}

// Enter acts on the marked option, and the key codes 1 and 2 on their own option (3 is
// Ctrl-C, which leaves without saving).
TEST_F(MainMenu, EnterAndTheKeyCodesOneToThreeChooseAnOption) {
  struct {
    std::vector<int> keys;
    std::string first_row;  // what the chosen option shows
  } cases[] = {
      {{kEnter}, ""},                           // the record view starts with a line break
      {{kDown, kEnter}, "Enter (P)lace name"},  // the field menu's first line is row 2
      {{1}, ""},
      {{kDown, kDown, 2}, "Enter (P)lace name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.keys));
    write_questry(samples(49));
    for (int k : c.keys) keys({k});
    ran_out(run());
    EXPECT_EQ(text_at(2), c.first_row.empty() ? "record 0" : c.first_row);
  }
}

TEST_F(MainMenu, QuitAndSaveEndsWithTheNormalCursor) {
  write_questry(samples(49));
  keys({kDown, kDown, kEnter});
  const Outcome o = run();
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.signal, 0);
  EXPECT_TRUE(ui.screen.cursor_visible);
  EXPECT_EQ(conio::state.attr, 0x07);
  EXPECT_EQ(saved().size(), 49u);
}

// Any end but Quit and save leaves the file as it was, edits or not; the cursor is back.
TEST_F(MainMenu, AnyOtherEndLeavesTheFileAsItWas) {
  write_questry(samples(49));
  const std::string before = questry_bytes();
  keys({kDown, kEnter, 'P', 'Y'});
  line("A new place");
  keys({'Q'});
  const Outcome o = run();
  ran_out(o);
  EXPECT_EQ(field_text(q.game[0].placename), "A new place");  // edited in the table only
  EXPECT_EQ(questry_bytes(), before);
  EXPECT_TRUE(ui.screen.cursor_visible);
}

// An exception that is no orderly end (here from the keyboard, once its keys have run
// out) ends the run like any end but Quit and save: exit code 1, the sysop told what it
// was, nothing saved, the screen given back.
TEST_F(MainMenu, AnUnexpectedFailureEndsWithCodeOneAndTheScreenGivenBack) {
  class BreakingKeyboard : public console::HeadlessBackend {
   public:
    bool key_waiting() override {
      if (keys.empty()) throw std::runtime_error("the keyboard broke");
      return HeadlessBackend::key_waiting();
    }
  } breaking;
  ui.backend = &breaking;
  write_questry(samples(49));
  const std::string before = questry_bytes();
  for (int k : {kDown, kEnter, int{'P'}, int{'Y'}}) breaking.push_key(k);
  breaking.push_text("A new place");
  breaking.push_key(kEnter);
  const Outcome o = run();
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.message,
            "questry: ended by an unexpected failure (the keyboard broke); nothing more was saved");
  EXPECT_EQ(o.signal, 0);
  EXPECT_EQ(field_text(q.game[0].placename), "A new place");
  EXPECT_EQ(questry_bytes(), before);
  EXPECT_TRUE(ui.screen.cursor_visible);
  EXPECT_EQ(conio::state.attr, 0x07);
}

}  // namespace
