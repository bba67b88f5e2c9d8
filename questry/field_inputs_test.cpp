// The eight field inputs, run through the field menu of record 5.
#include <cmath>
#include <cstring>

#include "questry/questry_testing.h"

namespace {

// Back from the field menu "Change record" is marked: Down marks Quit and save.

class FieldInputs : public QuestryTest {
 protected:
  // A fresh file; then chooses record 5, the field of `key` and Y: what follows is the input.
  void enter(int key) {
    write_questry(samples(49));
    repeat(kRight, 5);
    keys({kDown, kEnter, key, 'Y'});
  }
  // Leaves the field menu, saves, and returns record 5 as saved.
  gameitem save() {
    keys({'Q', kDown, kEnter});
    const Outcome o = run();
    EXPECT_EQ(o.code, 0) << o.message;
    const std::vector<gameitem> records = saved();
    EXPECT_EQ(records.size(), 49u);
    return records.size() > 5 ? records[5] : zero_record<gameitem>();
  }
  // The record's bytes outside the field at [offset, offset + size) are those of sample 5.
  static void only_field_changed(const gameitem& r, size_t offset, size_t size) {
    uint8_t got[gameitem::kSize], want[gameitem::kSize];
    encode(r, got);
    encode(sample(5), want);
    std::memset(got + offset, 0, size);
    std::memset(want + offset, 0, size);
    EXPECT_EQ(std::memcmp(got, want, sizeof got), 0);
  }
};

// The one-line fields, with lines that fit and lines longer than the field: the characters
// past the field's width are refused with the bell.
TEST_F(FieldInputs, OneLineFieldsTakeAtMostTheirWidth) {
  struct Case {
    int key;
    const char* title;
    size_t offset, width;
    std::string_view (*field)(const gameitem&);
  };
  const Case cases[] = {
      {'P', "Enter Place name", 0, 81, [](const gameitem& r) { return field_text(r.placename); }},
      {'I', "Enter a item there", 481, 37,
       [](const gameitem& r) { return field_text(r.item_their); }},
      {'N', "Enter name of person to bring item to.", 524, 81,
       [](const gameitem& r) { return field_text(r.helpname); }},
  };
  for (const Case& c : cases) {
    for (size_t typed : {size_t{1}, c.width - 1, c.width, c.width + 30}) {
      SCOPED_TRACE(std::string(1, static_cast<char>(c.key)) + " " + std::to_string(typed));
      reset_questry();
      keyboard_.bells = 0;
      std::string text;
      for (size_t i = 0; i < typed; ++i) text += static_cast<char>('a' + i % 26);
      enter(c.key);
      line(text);
      const gameitem r = save();
      const size_t kept = std::min(typed, c.width - 1);
      EXPECT_EQ(c.field(r), text.substr(0, kept));
      EXPECT_EQ(keyboard_.bells, static_cast<int>(typed - kept));
      only_field_changed(r, c.offset, c.width);
    }
  }
}

TEST_F(FieldInputs, OneLineInputShowsItsTitleCentred) {
  enter('N');
  ran_out(run());
  const std::string title = "Enter name of person to bring item to.";
  EXPECT_EQ(text_at(18), std::string((80 - title.size()) / 2, ' ') + title);
  EXPECT_EQ(attr_at(18, 1), 0x1F);
  EXPECT_EQ(attr_at(19, 1), 0x0F);
}

// The place's text: lines end with a line feed until the first one holding "$", which is
// stored as typed and ends the text.
TEST_F(FieldInputs, ThePlaceTextEndsAtTheLineWithTheDollar) {
  struct {
    std::vector<std::string> lines;
    std::string stored;
  } cases[] = {
      {{"A dusty shop.", "Lamps cost $"}, "A dusty shop.\nLamps cost $"},
      {{"Only $"}, "Only $"},
      {{"a", "b", "c", "d", "e"}, "a\nb\nc\nd\ne\n"},
      {{"", "", "$ first"}, "\n\n$ first"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    reset_questry();
    enter('S');
    for (const std::string& l : c.lines) line(l);
    const gameitem r = save();
    EXPECT_EQ(field_text(r.placedes), c.stored);
    only_field_changed(r, 81, 400);
  }
}

TEST_F(FieldInputs, ThePlaceTextShowsAPromptPerLine) {
  enter('S');
  line("A dusty shop.");
  ran_out(run());
  EXPECT_EQ(text_at(18), std::string(27, ' ') + "Enter story line of Place");
  EXPECT_EQ(text_at(19), ">A dusty shop.");
  EXPECT_EQ(text_at(20), ">");
}

// Long lines fill the place's text to 399 characters and never past it.
TEST_F(FieldInputs, ThePlaceTextIsBoundedByItsField) {
  enter('S');
  for (int k = 0; k < 5; ++k) line(std::string(150, 'x'));
  const gameitem r = save();
  const std::string stored(field_text(r.placedes));
  EXPECT_EQ(stored.size(), 399u);
  EXPECT_EQ(stored, std::string(150, 'x') + "\n" + std::string(150, 'x') + "\n" +
                        std::string(96, 'x') + "\n");
  EXPECT_EQ(r.placedes[399], '\0');
}

// The person's story takes five lines whatever is typed, empty lines as a line feed.
TEST_F(FieldInputs, ThePersonsStoryAlwaysTakesFiveLines) {
  struct {
    std::vector<std::string> lines;
    std::string stored;
  } cases[] = {
      {{"I lost my lamp.", "Bring me one,", "please.", "", ""},
       "I lost my lamp.\nBring me one,\nplease.\n\n\n"},
      {{"", "", "", "", ""}, "\n\n\n\n\n"},
      {{"Price $5", "b", "c", "d", "e"}, "Price $5\nb\nc\nd\ne\n"},  // a "$" ends nothing here
      // The first line may not take the room of the line feeds to come.
      {{std::string(500, 'y'), "b", "c", "d", "e"}, std::string(394, 'y') + "\n\n\n\n\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.substr(0, 20));
    reset_questry();
    enter('B');
    for (const std::string& l : c.lines) line(l);
    const gameitem r = save();
    EXPECT_EQ(field_text(r.helpdes), c.stored);
    only_field_changed(r, 605, 400);
  }
}

TEST_F(FieldInputs, TheAnswerTakesTwoLines) {
  struct {
    std::vector<std::string> lines;
    std::string stored;
  } cases[] = {
      {{"Thank you!", "Here is a coin."}, "Thank you!\nHere is a coin.\n"},
      {{"", ""}, "\n\n"},
      {{std::string(200, 'z'), std::string(200, 'w')}, std::string(159, 'z') + "\n\n"},
      {{std::string(100, 'z'), std::string(200, 'w')},
       std::string(100, 'z') + "\n" + std::string(59, 'w') + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.substr(0, 20));
    reset_questry();
    enter('A');
    for (const std::string& l : c.lines) line(l);
    const gameitem r = save();
    EXPECT_EQ(field_text(r.helpawnser), c.stored);
    only_field_changed(r, 1005, 162);
  }
}

// The amount is read as text into a wide number and stored only when it fits 16 bits:
// nothing ever reaches the field after it (helpname).
TEST_F(FieldInputs, TheAmountIsRangeCheckedAndStaysInItsField) {
  struct {
    std::vector<std::string> answers;  // refused ones first, then the one taken
    int16_t stored;
  } cases[] = {
      {{"12"}, 12},
      {{" -32768 "}, -32768},
      {{"32767"}, 32767},
      {{"32768", "70000", "99999999999999999999", "-32769", "12abc", "abc", "1.5", "7"}, 7},
      {{""}, 5},  // an empty answer keeps the amount
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.answers));
    reset_questry();
    enter('O');
    for (const std::string& a : c.answers) line(a);
    const gameitem r = save();
    EXPECT_EQ(r.item_amount, c.stored);
    only_field_changed(r, 522, 2);
  }
}

TEST_F(FieldInputs, ARefusedAmountIsExplainedAndAskedAgain) {
  enter('O');
  line("40000");
  ran_out(run());
  EXPECT_EQ(text_at(20), "Enter amount of item there. >40000");
  EXPECT_EQ(text_at(21), "A whole number from -32768 to 32767, please.");
  EXPECT_EQ(text_at(22), "Enter amount of item there. >");
  EXPECT_EQ(field_text(q.game[5].helpname), "Person 5");
}

// The cost is a finite number a float holds. A price below zero would pay the caller for
// what he buys; one above what a player can hold in dollars could never be paid. Both are
// refused, explained and asked again.
TEST_F(FieldInputs, TheCostIsAFiniteNumberFromZeroToTheMostAPlayerHolds) {
  struct {
    std::vector<std::string> answers;
    float stored;
  } cases[] = {
      {{"12.5"}, 12.5f},
      {{"0"}, 0.0f},
      {{"nan", "inf", "1e39", "-1e39", "twelve", "12,50", "3.75"}, 3.75f},
      {{""}, 15.25f},  // an empty answer keeps the price
      {{"-12.50", "-0.01", "-1e30", "2000000.01", "5"}, 5.0f},
      {{"2000000"}, 2000000.0f},
      {{"-0"}, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.answers));
    reset_questry();
    enter('C');
    for (const std::string& a : c.answers) line(a);
    const gameitem r = save();
    EXPECT_EQ(r.amt_item, c.stored);
    EXPECT_FALSE(std::signbit(r.amt_item));  // the game would show "-0.00"
    only_field_changed(r, 518, 4);
  }
}

TEST_F(FieldInputs, ARefusedPriceIsExplainedAndAskedAgain) {
  enter('C');
  line("-12.50");
  ran_out(run());
  EXPECT_EQ(text_at(20), "Enter cost of item there. >-12.50");
  EXPECT_EQ(text_at(21), "A price from 0 to 2000000, such as 12.50, please.");
  EXPECT_EQ(text_at(22), "Enter cost of item there. >");
  EXPECT_EQ(q.game[5].amt_item, 15.25f);
}

TEST_F(FieldInputs, TheCostPromptAndItsValueAfterwards) {
  enter('C');
  line("twelve");
  line("99.999");
  keys({'C'});
  ran_out(run());
  EXPECT_EQ(text_at(14), "100.00");  // the value area of the field menu, "%.2f"
}

}  // namespace
