// Ctrl-C and Ctrl-\ leave the editor without saving, in every screen: at once when nothing
// was changed, after a Y to the question when something was.
#include "questry/questry_testing.h"

namespace {

using LeaveKeys = QuestryTest;

constexpr int kCtrlC = 3, kCtrlBackslash = 28;
constexpr const char* kLeftMessage = "questry: left without saving; questry.dat was left as it was";
constexpr const char* kQuestion =
    "There are changes that are not saved. Leave without saving? (Y/N)";

void left_without_saving(const Outcome& o) {
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.message, kLeftMessage);
  EXPECT_EQ(o.signal, 0);
}

// Without changes either key leaves at once, from the main menu, the field menu, its Y/N
// question and a line being typed.
TEST_F(LeaveKeys, WithoutChangesEitherKeyLeavesAtOnceFromEveryScreen) {
  struct {
    const char* where;
    std::vector<int> keys_before;
  } places[] = {
      {"main menu", {}},
      {"main menu, option marked", {kDown, kDown}},
      {"field menu", {kDown, kEnter}},
      {"edit Y/N", {kDown, kEnter, 'P'}},
      {"a line", {kDown, kEnter, 'P', 'Y', 'a', 'b'}},
      {"record view", {kEnter}},
  };
  for (int leave : {kCtrlC, kCtrlBackslash}) {
    for (const auto& p : places) {
      SCOPED_TRACE(std::string(p.where) + " key " + std::to_string(leave));
      reset_questry();
      write_questry(samples(49));
      const std::string before = questry_bytes();
      for (int k : p.keys_before) keys({k});
      keys({leave});
      left_without_saving(run());
      EXPECT_EQ(questry_bytes(), before);
      EXPECT_TRUE(ui.screen.cursor_visible);
    }
  }
}

// With a change, the key asks first: N (or any key but Y) goes back to where the sysop
// was, with the screen as it was; Y leaves, and the file is as it was.
TEST_F(LeaveKeys, WithChangesTheKeyAsksAndOnlyYLeaves) {
  write_questry(samples(49));
  const std::string before = questry_bytes();
  keys({kDown, kEnter, 'P', 'Y'});
  line("A new place");
  keys({'Q', kCtrlC});  // main menu, record changed
  keys({'n'});          // stays: the main menu is back
  keys({kCtrlBackslash, 'y'});
  left_without_saving(run());
  EXPECT_EQ(questry_bytes(), before);
  EXPECT_EQ(field_text(q.game[0].placename), "A new place");
}

TEST_F(LeaveKeys, TheQuestionIsShownAndAnswerNoPutsTheScreenBack) {
  write_questry(samples(49));
  keys({kDown, kEnter, 'P', 'Y'});
  line("A new place");
  keys({'Q', kCtrlC});
  ran_out(run());  // the script ends while the question waits for its answer
  EXPECT_EQ(text_at(25), kQuestion);
  EXPECT_EQ(text_at(5, 2), "Change record");  // the menu is still under it
}

TEST_F(LeaveKeys, AnswerNoGoesBackToTheMenuAsItWas) {
  write_questry(samples(49));
  keys({kDown, kEnter, 'P', 'Y'});
  line("A new place");
  keys({'Q', kCtrlC, 'N', kRight});
  ran_out(run());
  EXPECT_EQ(text_at(25), "");
  EXPECT_EQ(text_at(2, 36), "Record 1");  // the arrow after the answer still pages
  EXPECT_EQ(text_at(5, 2), "Change record");
}

}  // namespace
