// The armor and weapon lists.
#include "cfg/item_names.h"

#include <gtest/gtest.h>

#include "cfg/cfg_testing.h"
#include "cfg/state.h"
#include "records/field.h"

namespace cfg {
namespace {

class ItemNames : public CfgTest {
 public:
  void SetUp() override {
    CfgTest::SetUp();
    state.conf = sample();
  }
};

TEST_F(ItemNames, ArmorListCellByCell) {
  copy_field(state.conf.armor[9], "Plate of the tenth");
  keys({kUp, kEnter});
  conf_armor();
  const console::Screen& s = at_key(0);
  EXPECT_EQ(s.row_text(1), pad("                                     Armor Menu", 80));
  for (int k = 1; k <= 16; ++k) {
    SCOPED_TRACE("row " + std::to_string(k));
    std::string label = k == 16   ? "Quit to main menu            "
                        : k == 10 ? "(10)" + pad("Plate of the tenth", 25)
                        : k < 10
                            ? "(" + std::to_string(k) + " )" + pad("armor " + std::to_string(k), 25)
                            : "(" + std::to_string(k) + ")" + pad("armor " + std::to_string(k), 25);
    EXPECT_EQ(s.row_text(k + 3), pad(" " + label, 80));
    EXPECT_TRUE(attrs(s, k + 3, 2, 30, k == 1 ? 0x7E : 0x1E));
    EXPECT_TRUE(attrs(s, k + 3, 31, 80, 0x1E));
  }
  EXPECT_FALSE(s.cursor_visible);
  EXPECT_TRUE(attrs(at_key(1), 19, 2, 30, 0x7E));  // Up from row 1: the last row
  // Leaving clears the list and its title: the main screen has none on row 1.
  for (int row : {1, 4}) EXPECT_EQ(screen().row_text(row), std::string(80, ' ')) << row;
  EXPECT_TRUE(attrs(screen(), 1, 1, 80, 0x1E));
}

// A damaged file may hold any byte in a name: one that would move the cursor shows as its
// glyph, in the row's own 25 columns, and the name keeps it.
TEST_F(ItemNames, ControlBytesOfAStoredNameShowAsGlyphs) {
  copy_field(state.conf.armor[0], "Mail\r\n\bX");
  copy_field(state.conf.armor[1], "\b\b\b\b\b\b");
  keys({kUp, kEnter});
  conf_armor();
  const console::Screen& s = at_key(0);
  EXPECT_EQ(s.row_text(4), pad(" (1 )" + pad("Mail\r\n\bX", 25), 80));
  EXPECT_EQ(s.row_text(5), pad(" (2 )" + pad("\b\b\b\b\b\b", 25), 80));
  EXPECT_EQ(s.row_text(6), pad(" (3 )" + pad("armor 3", 25), 80));
  EXPECT_EQ(field_text(state.conf.armor[0]), "Mail\r\n\bX");
}

TEST_F(ItemNames, WeaponListTitle) {
  keys({kUp, kEnter});
  conf_weapons();
  EXPECT_EQ(at_key(0).row_text(1), pad("                                  Weapon's Menu", 80));
  EXPECT_EQ(at_key(0).row_text(4).substr(1, 12), "(1 )weapon 1");
  EXPECT_EQ(screen().row_text(1), std::string(80, ' '));
}

TEST_F(ItemNames, ANameOfTwentyFourIsStoredWhole) {
  // The end of the entry past the 26 bytes that a new name is written over stays.
  for (int i = 30; i < 40; ++i) state.conf.armor[2][i] = 'k';
  keys({kDown, kDown, kEnter});
  type(std::string(24, 'n') + "xy");  // the 25th and later cannot be typed
  keys({kEnter, kUp, kUp, kUp, kEnter});
  conf_armor();
  EXPECT_EQ(field_text(state.conf.armor[2]), std::string(24, 'n'));
  for (int i = 24; i < 30; ++i) EXPECT_EQ(state.conf.armor[2][i], '\0') << i;
  for (int i = 30; i < 40; ++i) EXPECT_EQ(state.conf.armor[2][i], 'k') << i;
  const console::Screen& s = at_key(3);
  EXPECT_EQ(s.row_text(22), pad("Enter discription of new armor number (3) ", 80));
  EXPECT_TRUE(attrs(s, 22, 1, 80, 0x70));
  EXPECT_TRUE(s.cursor_visible);
  EXPECT_EQ(s.cursor_row, 24);
  EXPECT_EQ(s.cursor_col, 11);
  // The list shows the new name and the prompt area is blue again.
  const console::Screen& after = at_key(30);
  EXPECT_EQ(after.row_text(6).substr(1, 29), "(3 )" + std::string(24, 'n') + " ");
  EXPECT_TRUE(attrs(after, 22, 1, 80, 0x1F));
  EXPECT_FALSE(after.cursor_visible);
}

TEST_F(ItemNames, AnEmptyEntryKeepsTheName) {
  keys({kEnter, kEnter, kUp, kEnter});
  conf_weapons();
  EXPECT_EQ(field_text(state.conf.weapon[0]), "weapon 1");
  EXPECT_EQ(at_key(1).row_text(22), pad("Enter discription of new weapon number (1) ", 80));
}

TEST_F(ItemNames, TheFifteenthAndTheWrap) {
  keys({kUp, kUp, kEnter});
  type("Last");
  keys({kEnter, kDown, kEnter});
  conf_weapons();
  EXPECT_EQ(field_text(state.conf.weapon[14]), "Last");
  EXPECT_EQ(at_key(3).row_text(22), pad("Enter discription of new weapon number (15) ", 80));
}

}  // namespace
}  // namespace cfg
