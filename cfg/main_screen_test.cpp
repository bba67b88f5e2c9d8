// The main screen: its layout, the setting rows, the level row and the save at the end.
#include "cfg/main_screen.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "cfg/cfg_testing.h"
#include "cfg/state.h"
#include "records/field.h"
#include "records/record_file.h"
#include "testsupport/read_only.h"

namespace cfg {
namespace {

class MainScreen : public CfgTest {
 public:
  // Moves from row 1 down to `row` and presses Enter there.
  void enter_row(int row) {
    repeat(kDown, row - 1);
    keys({kEnter});
  }
  // Back from `row` to the last row and Enter: leaves and saves.
  void quit_from(int row) {
    repeat(kDown, 12 - row);
    keys({kEnter});
  }
};

// A new zorv.cfg holds what the installation writes for this directory as the game
// directory: its paths, the usual limits, the shops' names.
TEST_F(MainScreen, BrandNewConfigurationStartsFromTheInstallationsDefaults) {
  keys({kUp, kEnter});
  EXPECT_EQ(run(), 0);
  const std::string bytes = read_file("zorv.cfg");
  ASSERT_EQ(bytes.size(), 1655u);
  const config c = read_config();
  EXPECT_EQ(field_text(c.zorv_path), dir_);
  EXPECT_EQ(field_text(c.bull_path_ans), dir_ + "bull.ans");
  EXPECT_EQ(field_text(c.bull_path_txt), dir_ + "bull.txt");
  EXPECT_EQ(c.max_users, 30);
  EXPECT_EQ(c.fights_max, 15);
  EXPECT_EQ(c.start_money, 500);
  EXPECT_EQ(c.max_days_off, 15);
  EXPECT_EQ(field_text(c.armor[0]), "Quilted jerkin");
  EXPECT_EQ(field_text(c.weapon[14]), "Starforged blade");
  EXPECT_EQ(at_key(0).row_text(6), pad(" " + pad("Max users", 33) + "    : 30 ", 80));
}

// A game directory too long for the path fields gets what the installation gives it then:
// no game path (the directory zorv runs in) and bare bulletin names.
TEST_F(MainScreen, ALongDirectoryGetsTheInstallationsShortPaths) {
  const std::string deep = dir_ + std::string(60, 'd');
  ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
  ASSERT_EQ(chdir(deep.c_str()), 0);
  keys({kUp, kEnter});
  EXPECT_EQ(run(), 0);
  std::string bytes;
  ASSERT_EQ(::read_file(deep + "/zorv.cfg", bytes), FileRead::kRead);
  ASSERT_EQ(bytes.size(), 1655u);
  config c;
  decode(reinterpret_cast<const uint8_t*>(bytes.data()), c);
  EXPECT_EQ(field_text(c.zorv_path), "");
  EXPECT_EQ(field_text(c.bull_path_ans), "bull.ans");
  EXPECT_EQ(c.max_users, 30);
  ASSERT_EQ(chdir(dir_.c_str()), 0);
}

// A directory that cannot be written is still shown: the sysop is told that nothing is
// saved, and nothing is.
TEST_F(MainScreen, AnUnwritableDirectoryIsShownWithSavingOff) {
  write_config(sample());
  const std::string before = read_file("zorv.cfg");
  if (!set_read_only(dir_, true)) GTEST_SKIP() << "the file system cannot make it read-only";
  keys({kDown, kDown, kEnter});
  type("42");
  keys({kEnter, kUp, kUp, kUp, kEnter});
  const int code = run();
  set_read_only(dir_, false);
  EXPECT_EQ(code, 0);
  ASSERT_FALSE(script.at_key.empty());
  EXPECT_EQ(text(at_key(0), 6, 39, 43), ": 20 ");
  EXPECT_EQ(at_key(0).row_text(20),
            pad(" Saving is off: this directory cannot be written, so changes are not kept.", 80));
  EXPECT_NE(message.find("zorv.cfg was not saved"), std::string::npos) << message;
  EXPECT_EQ(read_file("zorv.cfg"), before);
}

TEST_F(MainScreen, EmptyConfigurationFileCountsAsNew) {
  write_file("zorv.cfg", "");
  keys({kUp, kEnter});
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(read_file("zorv.cfg").size(), 1655u);
}

TEST_F(MainScreen, LayoutCellByCell) {
  config c = sample();
  copy_field(c.bull_path_ans, "/bbs/zorv/bull.ans");
  copy_field(c.bull_path_txt, "/bbs/zorv/bull.txt");
  copy_field(c.zorv_path, "/bbs/zorv/");
  c.max_users = 30;
  c.start_money = 1500;
  write_config(c);
  keys({kDown, kUp, kUp, kEnter});
  ASSERT_EQ(run(), 0);

  const console::Screen& s = at_key(1);  // row 2 selected
  EXPECT_EQ(s.row_text(1), std::string(80, ' '));
  EXPECT_TRUE(attrs(s, 1, 1, 80, 0x1E));
  EXPECT_EQ(text(s, 2, 31, 48), "ZORV Configuration");
  EXPECT_TRUE(attrs(s, 2, 31, 48, 0x0E));
  EXPECT_TRUE(attrs(s, 2, 49, 80, 0x1E));
  const std::string labels[] = {"Ansi filename",
                                "Txt filename",
                                "Max users",
                                "Max fights",
                                "Starting Gold",
                                "ZORV path",
                                "Max days off before deletion",
                                "Configure Users",
                                "Configure Armor",
                                "Configure Weapons",
                                "Configure Monsters",
                                "Ouit and save"};
  const std::string values[] = {": /bbs/zorv/bull.ans ",
                                ": /bbs/zorv/bull.txt ",
                                ": 30 ",
                                ": 15 ",
                                ": 1500 ",
                                ": /bbs/zorv/ ",
                                ": 15 ",
                                "",
                                "",
                                "",
                                ": Level 1 ",
                                ""};
  for (int k = 1; k <= 12; ++k) {
    SCOPED_TRACE("row " + std::to_string(k));
    const int r = k + 3;
    EXPECT_EQ(s.row_text(r), pad(" " + pad(labels[k - 1], 33) + "    " + values[k - 1], 80));
    EXPECT_TRUE(attrs(s, r, 2, 34, k == 2 ? 0x7E : 0x1E));
    EXPECT_TRUE(attrs(s, r, 35, 80, 0x1E));
  }
  EXPECT_EQ(s.row_text(17), pad(" Esc leaves without saving", 80));
  EXPECT_TRUE(attrs(s, 17, 2, 80, 0x1E));
  EXPECT_FALSE(s.cursor_visible);
  // At the end the screen is as it was at the start, and the cursor shown.
  EXPECT_EQ(screen().row_text(4), std::string(80, ' '));
  EXPECT_TRUE(attrs(screen(), 4, 1, 80, 0x07));
  EXPECT_TRUE(screen().cursor_visible);
}

// A damaged file may hold any byte in a path: one that would move the cursor (CR, LF,
// BS) shows as its glyph in its cell, and the file keeps it.
TEST_F(MainScreen, ControlBytesOfAStoredPathShowAsGlyphs) {
  config c = sample();
  const std::string damaged = "C:\\r\rX\nY\bZ\a";
  copy_field(c.bull_path_ans, damaged);
  copy_field(c.bull_path_txt, "\n\n\n");
  copy_field(c.zorv_path, "\b\b\b\b/bbs/");
  write_config(c);
  const std::string before = read_file("zorv.cfg");
  keys({kUp, kEnter});
  ASSERT_EQ(run(), 0);
  const console::Screen& s = at_key(0);
  const struct {
    int k;
    std::string label, value;
  } rows[] = {{1, "Ansi filename", ": " + damaged + " "},
              {2, "Txt filename", ": \n\n\n "},
              {6, "ZORV path", ": \b\b\b\b/bbs/ "}};
  for (const auto& row : rows) {
    SCOPED_TRACE("row " + std::to_string(row.k));
    EXPECT_EQ(s.row_text(row.k + 3), pad(" " + pad(row.label, 33) + "    " + row.value, 80));
  }
  EXPECT_EQ(s.row_text(3), std::string(80, ' '));
  EXPECT_EQ(read_file("zorv.cfg"), before);
}

TEST_F(MainScreen, NumberEntryDialogue) {
  enter_row(3);
  type("42");
  keys({kEnter});
  quit_from(3);
  ASSERT_EQ(run(), 0);
  const console::Screen& s = at_key(4);  // after the 4 was typed
  EXPECT_EQ(s.row_text(22),
            pad("Enter the maximum user you want to be able to play the default is 20.  ", 80));
  EXPECT_TRUE(attrs(s, 22, 1, 80, 0x70));
  EXPECT_TRUE(attrs(s, 23, 1, 80, 0x70));
  EXPECT_EQ(text(s, 24, 3, 3), "4");
  EXPECT_TRUE(attrs(s, 24, 3, 3, 0x1F));
  EXPECT_TRUE(attrs(s, 24, 4, 80, 0x70));
  EXPECT_TRUE(s.cursor_visible);
  EXPECT_EQ(s.cursor_row, 24);
  EXPECT_EQ(s.cursor_col, 4);
  // Back on the main screen: the prompt area is blue again, the new value drawn.
  const console::Screen& after = at_key(6);
  for (int r = 22; r <= 25; ++r) {
    EXPECT_EQ(after.row_text(r), std::string(80, ' '));
    EXPECT_TRUE(attrs(after, r, 1, 80, 0x1F));
  }
  EXPECT_EQ(text(after, 6, 39, 44), ": 42  ");
  EXPECT_FALSE(after.cursor_visible);
  EXPECT_EQ(read_config().max_users, 42);
}

struct DefaultCase {
  int row;
  int16_t config::*small;
  int32_t config::*large;
  long expected;
};

class EmptyEntry : public MainScreen, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(EmptyEntry, StoresTheDefault) {
  const DefaultCase& p = GetParam();
  config c = sample();
  c.max_users = 3;
  c.start_money = 7;
  c.max_days_off = 9;
  write_config(c);
  enter_row(p.row);
  keys({kEnter});
  quit_from(p.row);
  ASSERT_EQ(run(), 0);
  const config got = read_config();
  EXPECT_EQ(p.small ? long{got.*p.small} : long{got.*p.large}, p.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, EmptyEntry,
                         ::testing::Values(DefaultCase{3, &config::max_users, nullptr, 20},
                                           DefaultCase{5, nullptr, &config::start_money, 500},
                                           DefaultCase{7, &config::max_days_off, nullptr, 15}));

struct NumberCase {
  int row;
  std::string typed;
  long stored;       // what the row holds afterwards (the old value 7 when refused)
  std::string told;  // the start of the refusal shown on row 22, or "" for none
};

class NumberEntry : public MainScreen, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberEntry, DigitsOnlyAndInRange) {
  const NumberCase& p = GetParam();
  config c = sample();
  c.max_users = c.max_days_off = 7;
  c.start_money = 7;
  write_config(c);
  enter_row(p.row);
  type(p.typed);
  keys({kEnter});
  if (!p.told.empty()) keys({' '});  // the key that ends the message
  quit_from(p.row);
  ASSERT_EQ(run(), 0);
  const config got = read_config();
  const long stored = p.row == 3 ? got.max_users : p.row == 5 ? got.start_money : got.max_days_off;
  EXPECT_EQ(stored, p.stored);
  if (!p.told.empty()) {
    const console::Screen& s = at_key(p.row + p.typed.size() + 1);
    EXPECT_EQ(s.row_text(22).substr(0, p.told.size()), p.told);
    EXPECT_TRUE(attrs(s, 22, 1, 80, 0x70));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, NumberEntry,
    ::testing::Values(NumberCase{3, "0", 7,
                                 "Max users must be from 1 to 99: it stays 7. Press any key."},
                      NumberCase{3, "00", 7, "Max users must be from 1 to 99"},
                      NumberCase{3, "99", 99, ""}, NumberCase{3, "1", 1, ""},
                      NumberCase{3, "123", 12, ""},  // the third digit cannot be typed
                      NumberCase{7, "-1", 1, ""},    // a sign cannot be typed
                      NumberCase{7, "0", 7, "Max days off must be from 1 to 99: it stays 7."},
                      NumberCase{7, "x9", 9, ""}, NumberCase{5, "0", 0, ""},
                      NumberCase{5, "9999", 9999, ""}, NumberCase{5, "-250", 250, ""}));

struct PathCase {
  int row;
  std::string typed;
  std::string stored;
};

class PathEntry : public MainScreen, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathEntry, Stored) {
  const PathCase& p = GetParam();
  config c = sample();
  copy_field(c.bull_path_ans, "old.ans");
  copy_field(c.bull_path_txt, "old.txt");
  copy_field(c.zorv_path, "/old/");
  write_config(c);
  enter_row(p.row);
  type(p.typed);
  keys({kEnter});
  const bool refused = p.row == 6 && p.stored == "/old/" && !p.typed.empty();
  if (refused) keys({' '});
  quit_from(p.row);
  ASSERT_EQ(run(), 0);
  const config got = read_config();
  const char* field = p.row == 1   ? got.bull_path_ans
                      : p.row == 2 ? got.bull_path_txt
                                   : got.zorv_path;
  EXPECT_EQ(field_text(field, 60), p.stored);
  if (refused) {
    const console::Screen& s = at_key(p.row + p.typed.size() + 1);
    EXPECT_EQ(s.row_text(22).substr(0, 46), "With its final / the path has 60 characters; 5");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PathEntry,
    ::testing::Values(PathCase{1, "", "old.ans"}, PathCase{2, "", "old.txt"},
                      PathCase{6, "", "/old/"}, PathCase{1, "/bbs/bull.ans", "/bbs/bull.ans"},
                      PathCase{2, "/bbs/bull.txt", "/bbs/bull.txt"},
                      PathCase{6, "/bbs/zorv", "/bbs/zorv/"},
                      PathCase{6, "/bbs/zorv/", "/bbs/zorv/"},
                      PathCase{6, "/" + std::string(57, 'd'), "/" + std::string(57, 'd') + "/"},
                      PathCase{6, "/" + std::string(58, 'd'), "/old/"},
                      PathCase{6, "/" + std::string(57, 'd') + "/",
                               "/" + std::string(57, 'd') + "/"},
                      // 60 typed: the 60th cannot be typed
                      PathCase{1, std::string(60, 'a'), std::string(59, 'a')}));

TEST_F(MainScreen, BackspaceTakesBackWhatWasTyped) {
  enter_row(6);
  type("/bbs/xy");
  keys({kBackspace, 127});
  type("zorv");
  keys({kEnter});
  quit_from(6);
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(field_text(read_config().zorv_path), "/bbs/zorv/");
}

struct FightsCase {
  int16_t start;
  std::vector<int> shown;  // after each Page Up
};

class MaxFights : public MainScreen, public ::testing::WithParamInterface<FightsCase> {};

TEST_P(MaxFights, PageUpRunsInStepsOfFive) {
  const FightsCase& p = GetParam();
  config c = sample();
  c.fights_max = p.start;
  write_config(c);
  enter_row(4);
  repeat(kPgUp, static_cast<int>(p.shown.size()));
  keys({kEnter});  // any other key ends the row
  quit_from(4);
  ASSERT_EQ(run(), 0);
  const console::Screen& first = at_key(4);
  EXPECT_EQ(first.row_text(22),
            pad("Press page up to toggel between 15 & 25 any other key to quit.", 80));
  EXPECT_EQ(text(first, 24, 3, 5), pad(std::to_string(p.start), 3));
  EXPECT_TRUE(attrs(first, 24, 3, 5, 0x1F));
  for (size_t i = 0; i < p.shown.size(); ++i) {
    SCOPED_TRACE("after Page Up " + std::to_string(i + 1));
    EXPECT_EQ(text(at_key(5 + i), 24, 3, 5), pad(std::to_string(p.shown[i]), 3));
  }
  EXPECT_EQ(read_config().fights_max, p.shown.back());
  EXPECT_EQ(text(at_key(5 + p.shown.size()), 7, 39, 44),
            pad(": " + std::to_string(p.shown.back()) + " ", 6));
}

INSTANTIATE_TEST_SUITE_P(Starts, MaxFights,
                         ::testing::Values(FightsCase{15, {20, 25, 15}},
                                           FightsCase{0, {5, 10, 15, 20, 25, 15}},
                                           FightsCase{100, {15}}));

TEST_F(MainScreen, LevelOnlyOnItsRowAndWithinOneToTwelve) {
  keys({kLeft, kRight, kRight});  // row 1: nothing
  repeat(kDown, 10);              // row 11
  keys({kLeft});                  // stays 1
  repeat(kRight, 14);             // 12 at most
  keys({kLeft, 'K', 'M', 'K'});   // the letters act as the arrows: 11, 10, 11, 10
  keys({kDown, kEnter});
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(state.level_, 10);
  EXPECT_EQ(text(at_key(3), 14, 39, 49), ": Level 1  ");
  EXPECT_EQ(text(at_key(14), 14, 39, 49), ": Level 1  ");
  EXPECT_EQ(text(at_key(27), 14, 39, 49), ": Level 12 ");
  EXPECT_EQ(text(at_key(31), 14, 39, 49), ": Level 11 ");
  EXPECT_EQ(text(at_key(32), 14, 39, 49), ": Level 10 ");
}

TEST_F(MainScreen, SelectionWrapsAndLettersActAsArrows) {
  keys({kUp});       // row 12
  keys({kDown});     // row 1
  keys({'H'});       // row 12
  keys({'P', 'P'});  // row 2
  keys({'H', 'H', kEnter});
  ASSERT_EQ(run(), 0);
  EXPECT_TRUE(attrs(at_key(1), 15, 2, 34, 0x7E));
  EXPECT_TRUE(attrs(at_key(2), 4, 2, 34, 0x7E));
  EXPECT_TRUE(attrs(at_key(3), 15, 2, 34, 0x7E));
  EXPECT_TRUE(attrs(at_key(5), 5, 2, 34, 0x7E));
  EXPECT_TRUE(attrs(at_key(5), 4, 2, 34, 0x1E));
}

// Leaving with the last row writes back what was read, but for what was edited.
TEST_F(MainScreen, OnlyTheEditedBytesChange) {
  config c = sample();
  // Bytes after the texts' ends and the reserved parts are kept as they are.
  copy_field(c.bull_path_ans, "a.ans");
  for (int i = 6; i < 60; ++i) c.bull_path_ans[i] = 'x';
  for (int i = 0; i < 105; ++i) c.reserved1[i] = static_cast<uint8_t>(i * 7 + 1);
  for (int i = 0; i < 160; ++i) c.reserved[i] = static_cast<char>(255 - i);
  c.armor[2][30] = 'q';
  const std::string before = encode_records(&c, 1) + "after the record";
  write_file("zorv.cfg", before);
  enter_row(3);
  type("42");
  keys({kEnter});
  repeat(kDown, 8);  // row 11
  repeat(kRight, 2);
  keys({kDown, kEnter});
  ASSERT_EQ(run(), 0);
  const std::string after = read_file("zorv.cfg");
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    if (i == 120) {
      EXPECT_EQ(static_cast<uint8_t>(after[i]), 42);
      continue;
    }
    if (i == 121) continue;
    EXPECT_EQ(after[i], before[i]) << "byte " << i;
  }
}

TEST_F(MainScreen, AnUnreadableConfigurationIsReportedAndKept) {
  ASSERT_EQ(mkdir((dir_ + "zorv.cfg").c_str(), 0755), 0);
  EXPECT_EQ(run(), 1);
  EXPECT_NE(message.find("cannot read zorv.cfg"), std::string::npos) << message;
  EXPECT_TRUE(script.at_key.empty());  // no screen was shown
}

TEST_F(MainScreen, AFailedSaveIsToldAndTheSettingsStayForTheNextSave) {
  const config c = sample();
  write_config(c);
  enter_row(3);
  type("42");
  keys({kEnter});
  quit_from(3);
  keys({' '});
  bool still_open = false;
  with_file_size_limit(1000, [&] {
    try {
      run();
    } catch (const ScriptRanOut&) {
      still_open = true;
    }
  });
  EXPECT_TRUE(still_open);
  const std::string rows = one_line(script.at_key.back(), 22, 25);
  EXPECT_NE(rows.find("Cannot write zorv.cfg: "), std::string::npos) << rows;
  EXPECT_NE(rows.find("File too large. It keeps what it held; your changes stay to save again."),
            std::string::npos)
      << rows;
  EXPECT_EQ(read_file("zorv.cfg"), encode_records(&c, 1));
  EXPECT_EQ(state.conf.max_users, 42);
}

// The save under every fault and crash point: a failure is told with the file and the
// reason and keeps the old file, and the main screen stays with the settings, which the
// next save writes; a crash leaves the old file or the new one, whole.
TEST_F(MainScreen, EveryFaultOfTheSaveKeepsAWholeFileAndIsTold) {
  each_fault_of_the_save(
      "zorv.cfg",
      [&] {
        write_config(sample());
        enter_row(3);
        type("42");
        keys({kEnter});
        quit_from(3);
        keys({' ', kEnter});  // the failure told, then Ouit and save once more
      },
      [&] {
        try {
          return run();
        } catch (const ScriptRanOut&) {
          return 2;  // the second save failed too, or came after a crash: still open
        }
      },
      [&](int) {
        EXPECT_EQ(message, "");
        const size_t keys_read = script.at_key.size();
        ASSERT_GE(keys_read, 2u);
        const console::Screen& notice = script.at_key[keys_read - 2];
        const std::string rows = one_line(notice, 22, 25);
        EXPECT_NE(rows.find("Cannot write zorv.cfg: "), std::string::npos) << rows;
        EXPECT_EQ(text(script.at_key.back(), 6, 39, 43), ": 42 ");
      },
      true);
}

// Esc on the main screen leaves without saving: at once when nothing was changed (a new
// zorv.cfg is not even made), after a Y when something was; any other answer stays, with
// the changes.
TEST_F(MainScreen, EscLeavesWithoutSaving) {
  constexpr int kEsc = 27;
  const config c = sample();
  struct Case {
    const char* what;
    bool file;
    std::vector<int> keys;
    int asked_at;  // the key read while the question was shown; -1 when not asked
  } cases[] = {
      {"nothing changed", true, {kEsc}, -1},
      // The installation's settings of a new zorv.cfg are not in a file yet: Y leaves them.
      {"a new directory", false, {kEsc, 'y'}, -1},
      {"changed, then N and Y",
       true,
       {kDown, kDown, kEnter, '4', '2', kEnter, kEsc, 'n', kEsc, 'Y'},
       7},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TearDown();
    script.keys.clear();
    script.at_key.clear();
    SetUp();
    if (k.file) write_config(c);
    for (int key : k.keys) keys({key});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(message, "");
    EXPECT_EQ(script.at_key.size(), k.keys.size());
    if (k.file) {
      EXPECT_EQ(read_file("zorv.cfg"), encode_records(&c, 1));
    } else {
      EXPECT_FALSE(exists("zorv.cfg"));
    }
    if (k.asked_at < 0) continue;
    const console::Screen& asked = at_key(static_cast<size_t>(k.asked_at));
    EXPECT_EQ(asked.row_text(22), pad("Leave without saving your changes? (Y/N)", 80));
    const console::Screen& stayed = at_key(static_cast<size_t>(k.asked_at) + 1);
    EXPECT_EQ(text(stayed, 6, 39, 43), ": 42 ");
    EXPECT_EQ(stayed.row_text(22), std::string(80, ' '));
  }
}

TEST_F(MainScreen, AShortConfigurationIsReportedAndKept) {
  write_file("zorv.cfg", "short");
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(message,
            "zorv.cfg holds 5 bytes, less than the 1655 of a configuration; it is left as it is");
  EXPECT_EQ(read_file("zorv.cfg"), "short");
}

TEST_F(MainScreen, AConfigurationFoundWhateverTheCase) {
  config c = sample();
  c.max_users = 33;
  ASSERT_TRUE(write_records(dir_ + "ZORV.CFG", &c, 1));
  keys({kUp, kEnter});
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(text(at_key(0), 6, 39, 43), ": 33 ");
  EXPECT_FALSE(exists("zorv.cfg"));
  std::vector<config> back;
  ASSERT_TRUE(read_records(dir_ + "ZORV.CFG", back));
  EXPECT_EQ(back.at(0).max_users, 33);
}

}  // namespace
}  // namespace cfg
