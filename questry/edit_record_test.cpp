// The record view and the field menu.
#include "questry/questry_testing.h"

namespace {

using EditRecord = QuestryTest;

constexpr int kWhiteOnBlack = 0x0F, kWhiteOnBlue = 0x1F, kYellowOnBlue = 0x1E;
// Back from the field menu "Change record" is marked: Down marks Quit and save.

TEST_F(EditRecord, TheRecordViewShowsEveryFieldOnALineOfItsOwn) {
  write_questry(samples(49));
  keys({kRight, kRight, kRight, kEnter});
  ran_out(run());
  const std::vector<std::string> want = {
      "",           "record 3", "",         "Place 3", "Inside place 3",
      "it costs $", "item 3",   "Person 3", "Story 3", "",
      "",           "",         "",         "",        "Thanks 3",
      "",           "",         "3",        "13.25"};
  for (size_t r = 0; r < want.size(); ++r)
    EXPECT_EQ(text_at(static_cast<int>(r) + 1), want[r]) << r + 1;
  EXPECT_EQ(attr_at(2, 1), kWhiteOnBlack);
}

// After the view the screen is blue again and the menu is back; a key without a character
// is taken whole, so its scan code does not act in the menu.
TEST_F(EditRecord, TheRecordViewEndsAtAnyKeyAndTheMenuComesBack) {
  write_questry(samples(49));
  keys({kEnter, kRight});
  ran_out(run());
  EXPECT_EQ(q.index, 0);
  EXPECT_EQ(text_at(2, 36), "Record 0");
  EXPECT_EQ(text_at(8), "");
  EXPECT_EQ(attr_at(8, 1) >> 4, 1);  // blue
}

TEST_F(EditRecord, TheFieldMenuListsTheFields) {
  write_questry(samples(49));
  keys({kDown, kEnter});
  ran_out(run());
  const std::vector<std::string> want = {std::string(35, ' ') + "Record 0",
                                         "Enter (P)lace name",
                                         "Enter (S)tory line of Place",
                                         "Enter a (I)tem their",
                                         "Enter (N)ame of person to bring item to.",
                                         "Enter story line of person to (B)ring item to.",
                                         "Enter (A)nwser to your question when you bring item",
                                         "Enter amount (O)f item there. >",
                                         "Enter (C)ost of item there. >",
                                         "Enter Q to quit"};
  for (size_t r = 0; r < want.size(); ++r)
    EXPECT_EQ(text_at(static_cast<int>(r) + 1), want[r]) << r + 1;
  EXPECT_EQ(attr_at(2, 1), kYellowOnBlue);
}

// The field menu names the record it edits where the main menu does, one row higher.
TEST_F(EditRecord, TheFieldMenuSaysWhichRecordItEdits) {
  for (int index : {3, 12, 48}) {
    SCOPED_TRACE(index);
    reset_questry();
    write_questry(samples(49));
    repeat(kRight, index);
    keys({kDown, kEnter, 'X'});  // a key that is no field: the menu is drawn again
    ran_out(run());
    EXPECT_EQ(text_at(1, 36), "Record " + std::to_string(index));
    EXPECT_EQ(attr_at(1, 36), kYellowOnBlue);
    EXPECT_EQ(text_at(2), "Enter (P)lace name");
  }
}

// A field key shows the field's value in rows 13 to 17 and asks on row 18.
TEST_F(EditRecord, AFieldKeyShowsTheValueAndAsks) {
  struct {
    int key;
    std::vector<std::string> value_rows;
  } cases[] = {
      {'p', {"Place 7"}},
      {'S', {"Inside place 7", "it costs $"}},
      {'I', {"item 7"}},
      {'N', {"Person 7"}},
      {'B', {"Story 7", "", "", "", ""}},
      {'A', {"Thanks 7", ""}},
      {'O', {"", "7"}},
      {'C', {"", "17.25"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<char>(c.key));
    write_questry(samples(49));
    repeat(kRight, 7);
    keys({kDown, kEnter, c.key});
    ran_out(run());
    for (size_t r = 0; r < c.value_rows.size(); ++r)
      EXPECT_EQ(text_at(13 + static_cast<int>(r)), c.value_rows[r]) << r;
    EXPECT_EQ(text_at(18), "                    Is this what you want to edit Y/N");
    EXPECT_EQ(attr_at(18, 80), kWhiteOnBlue);
    EXPECT_EQ(attr_at(13, 80), kWhiteOnBlack);
    EXPECT_EQ(q.gameitm_, 7);
  }
}

// A key without a character is taken whole: the Down arrow's scan code is the letter P,
// but it offers no field.
TEST_F(EditRecord, AnArrowInTheFieldMenuOffersNoField) {
  write_questry(samples(49));
  keys({kDown, kEnter, kDown});
  ran_out(run());
  EXPECT_EQ(text_at(2), "Enter (P)lace name");
  EXPECT_EQ(text_at(18), "");
  EXPECT_EQ(text_at(13), "");
}

// Anything but Y leaves the field untouched, and the field menu comes back.
TEST_F(EditRecord, AnythingButYLeavesTheFieldUntouched) {
  for (int answer : {int{'N'}, int{'n'}, int{' '}, kEnter, 27, kRight, int{'Q'}}) {
    SCOPED_TRACE(answer);
    write_questry(samples(49));
    keys({kDown, kEnter, 'P', answer});
    line("0123456789");  // nothing of it is a field key
    keys({'Q', kDown, kEnter});
    ASSERT_EQ(run().code, 0);
    const std::vector<gameitem> records = saved();
    ASSERT_EQ(records.size(), 49u);
    EXPECT_EQ(encode_records(records.data(), 49), encode_records(samples(49).data(), 49));
  }
}

TEST_F(EditRecord, YesInEitherCaseEntersTheField) {
  for (int yes : {'Y', 'y'}) {
    write_questry(samples(49));
    keys({kRight, kDown, kEnter, 'p', yes});
    line("The Copper Kettle");
    keys({'q', kDown, kEnter});
    ASSERT_EQ(run().code, 0);
    const std::vector<gameitem> records = saved();
    EXPECT_EQ(field_text(records.at(1).placename), "The Copper Kettle");
    EXPECT_EQ(field_text(records.at(0).placename), "Place 0");
    EXPECT_EQ(field_text(records.at(2).placename), "Place 2");
  }
}

// Y runs the field's input under its title; Q returns to the main menu on a blue screen.
TEST_F(EditRecord, YesRunsTheInputAndQReturnsToTheMainMenu) {
  write_questry(samples(49));
  keys({kDown, kEnter, 'P', 'Y'});
  ran_out(run());
  EXPECT_EQ(text_at(18), std::string(32, ' ') + "Enter Place name");
  EXPECT_EQ(text_at(19), "");
  reset_questry();
  UIInitialize();
  keys({kDown, kEnter, 'Q'});
  ran_out(run());
  EXPECT_EQ(text_at(2, 36), "Record 0");
  EXPECT_EQ(text_at(13), "");
  EXPECT_EQ(attr_at(13, 1) >> 4, 1);  // blue
}

}  // namespace
