// The line input's two presets: the same keys, each tool's look.
#include "console/line_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/conio.h"
#include "console/keys.h"
#include "console/ui.h"

namespace {

using console::key::Enter;
constexpr int kBack = console::key::Backspace;

enum class Preset { kZorvcfg, kZorvcfgDigits, kQuestry };

struct Case {
  const char* name;
  Preset preset;
  size_t max_chars;
  std::vector<int> keys;  // Enter is added
  std::string line;       // what read_line returns
  std::string row;        // the window's first row afterwards (10 columns)
  int x, y;               // the cursor afterwards, in the window
  int bells;
};

class LineInputPresets : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    ui.backend = &keyboard;
    UIReset();
    conio::reset();
    UIFill(1, 1, 25, 80, '.', 0x07);  // so that cleared and blanked cells show
    conio::window(1, 10, 10, 12);     // ten columns, three rows
  }
  void TearDown() override { ui.backend = nullptr; }

  console::LineOptions options(const Case& c) {
    const auto read_key = [] { return UIGetKey(); };
    switch (c.preset) {
      case Preset::kZorvcfg: return console::zorvcfg_entry(c.max_chars, false, read_key);
      case Preset::kZorvcfgDigits: return console::zorvcfg_entry(c.max_chars, true, read_key);
      case Preset::kQuestry: break;
    }
    return console::questry_line(c.max_chars, read_key);
  }

  console::HeadlessBackend keyboard;
};

TEST_P(LineInputPresets, ShowTheirToolsLook) {
  const Case& c = GetParam();
  for (int key : c.keys) keyboard.push_key(key);
  keyboard.push_key(Enter);
  EXPECT_EQ(console::read_line(options(c)), c.line);
  EXPECT_EQ(ui.screen.row_text(10).substr(0, 10), c.row);
  EXPECT_EQ(conio::wherex(), c.x);
  EXPECT_EQ(conio::wherey(), c.y);
  EXPECT_EQ(keyboard.bells, c.bells);
}

const int kLeft = console::key::Left;

INSTANTIATE_TEST_SUITE_P(
    Looks, LineInputPresets,
    testing::Values(
        // Enter: back to the left edge, but where it is on a full line; or the next row.
        Case{"ZorvcfgEnter", Preset::kZorvcfg, 5, {'a', 'b'}, "ab", "ab........", 1, 1, 0},
        Case{"ZorvcfgEnterOnAFullLine", Preset::kZorvcfg, 2, {'a', 'b'}, "ab", "ab........", 3, 1,
             0},
        Case{"QuestryEnter", Preset::kQuestry, 5, {'a', 'b'}, "ab", "ab........", 1, 2, 0},
        // A key past the end: ignored, or the bell.
        Case{"ZorvcfgPastTheEnd", Preset::kZorvcfg, 2, {'a', 'b', 'c'}, "ab", "ab........", 3, 1,
             0},
        Case{"QuestryPastTheEnd", Preset::kQuestry, 2, {'a', 'b', 'c'}, "ab", "ab........", 1, 2,
             1},
        // Backspace: one column back and the rest of the row cleared, or the last character
        // blanked where it stands.
        Case{"ZorvcfgBackspace", Preset::kZorvcfg, 5, {'a', 'b', kBack}, "a", "a         ", 1, 1,
             0},
        Case{"QuestryBackspace", Preset::kQuestry, 5, {'a', 'b', kBack}, "a", "a ........", 1, 2,
             0},
        Case{"ZorvcfgBackspaceOnAnEmptyLine", Preset::kZorvcfg, 5, {kBack}, "", "          ", 1, 1,
             0},
        Case{"QuestryBackspaceOnAnEmptyLine", Preset::kQuestry, 5, {kBack}, "", "..........", 1, 2,
             0},
        // Text: digits only where an entry asks for a number; keys without a character never.
        Case{"ZorvcfgDigits", Preset::kZorvcfgDigits, 5, {'4', 'x', kLeft, '2'}, "42",
             "42........", 1, 1, 0},
        Case{"ZorvcfgText", Preset::kZorvcfg, 5, {'4', 'x', kLeft, '2'}, "4x2", "4x2.......", 1, 1,
             0},
        Case{"QuestryText", Preset::kQuestry, 5, {'4', 'x', kLeft, '2'}, "4x2", "4x2.......", 1, 2,
             0}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
