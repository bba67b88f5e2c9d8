// The line input's two presets: the same keys, each tool's look.
#include "console/line_input.h"

#include <gtest/gtest.h>

#include <string>

#include "console/conio.h"
#include "console/keys.h"
#include "console/ui.h"

namespace {

using console::key::Enter;

enum class Preset { kCfg, kCfgDigits, kQuestry };

struct Case {
  const char* name;
  Preset preset;
  size_t max_chars;
  const char* keys;  // '\b' is Backspace, '~' the Left arrow (no character); Enter is added
  std::string line;  // what read_line returns
  std::string row;   // the window's first row afterwards (10 columns)
  int x, y;          // the cursor afterwards, in the window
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

  static console::LineOptions options(const Case& c) {
    const auto read_key = [] { return UIGetKey(); };
    switch (c.preset) {
      case Preset::kCfg: return console::zorvcfg_entry(c.max_chars, false, read_key);
      case Preset::kCfgDigits: return console::zorvcfg_entry(c.max_chars, true, read_key);
      case Preset::kQuestry: break;
    }
    return console::questry_line(c.max_chars, read_key);
  }

  console::HeadlessBackend keyboard;
};

TEST_P(LineInputPresets, ShowTheirToolsLook) {
  const Case& c = GetParam();
  for (const char* k = c.keys; *k != '\0'; ++k)
    keyboard.push_key(*k == '~' ? console::key::Left : static_cast<unsigned char>(*k));
  keyboard.push_key(Enter);
  EXPECT_EQ(console::read_line(options(c)), c.line);
  EXPECT_EQ(ui.screen.row_text(10).substr(0, 10), c.row);
  EXPECT_EQ(conio::wherex(), c.x);
  EXPECT_EQ(conio::wherey(), c.y);
  EXPECT_EQ(keyboard.bells, c.bells);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Looks, LineInputPresets, testing::Values(
    // Enter: back to the left edge, but where it is on a full line; or to the next row.
    Case{"CfgEnter",          Preset::kCfg,       5, "ab",   "ab",  "ab........", 1, 1, 0},
    Case{"CfgEnterWhenFull",  Preset::kCfg,       2, "ab",   "ab",  "ab........", 3, 1, 0},
    Case{"QuestryEnter",      Preset::kQuestry,   5, "ab",   "ab",  "ab........", 1, 2, 0},
    // A key past the end: ignored, or the bell.
    Case{"CfgPastTheEnd",     Preset::kCfg,       2, "abc",  "ab",  "ab........", 3, 1, 0},
    Case{"QuestryPastTheEnd", Preset::kQuestry,   2, "abc",  "ab",  "ab........", 1, 2, 1},
    // Backspace: one column back and the rest of the row cleared, or the last character
    // blanked where it stands (and nothing on an empty line).
    Case{"CfgBack",           Preset::kCfg,       5, "ab\b", "a",   "a         ", 1, 1, 0},
    Case{"QuestryBack",       Preset::kQuestry,   5, "ab\b", "a",   "a ........", 1, 2, 0},
    Case{"CfgBackWhenEmpty",  Preset::kCfg,       5, "\b",   "",    "          ", 1, 1, 0},
    Case{"QuestryBackEmpty",  Preset::kQuestry,   5, "\b",   "",    "..........", 1, 2, 0},
    // Text: digits only where an entry asks for a number; keys without a character never.
    Case{"CfgDigits",         Preset::kCfgDigits, 5, "4x~2", "42",  "42........", 1, 1, 0},
    Case{"CfgText",           Preset::kCfg,       5, "4x~2", "4x2", "4x2.......", 1, 1, 0},
    Case{"QuestryText",       Preset::kQuestry,   5, "4x~2", "4x2", "4x2.......", 1, 2, 0}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
