// The player editor: its screen, every row's keys, the reference copies, the file.
#include "cfg/player_editor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "cfg/cfg_testing.h"
#include "cfg/state.h"
#include "records/field.h"
#include "records/game_lock.h"
#include "records/node_slots.h"
#include "records/posix_env.h"
#include "records/record_file.h"
#include "records/record_samples.h"
#include "records/testing/fault_env.h"

namespace cfg {
namespace {

// Each test writes players to a file, queues keys, runs the editor and checks the file or the
// screens recorded at each key. at_key(0) is the screen as it stood when the first key was read,
// so a key's effect shows at the next index.
class PlayerEditor : public CfgTest {
 public:
  void SetUp() override {
    CfgTest::SetUp();
    // Must equal the number of rows in the editor, the quit row included.
    rows_ = 21;
    state.conf = sample();
    // The Reset User row compares a player's date with this day, so it has to be fixed for the
    // tests to foresee the result.
    state.today_date = kToday;
  }
  // Level 2 makes every money step 1000 and full hit points 2 * 30 = 60. The date is today's, so
  // the first Enter on Reset User moves it back.
  static user_base bob(int index = 0) {
    user_base u = sample_player("Ann Smith", "~!Bob", index);
    u.level = 2;
    u.hitpt = 60;
    u.date = kToday;
    return u;
  }
  // Runs the editor on the players as they are and returns them as it wrote them.
  std::vector<user_base> edit() {
    // The queued keys have to end with a successful save; otherwise the script runs out inside the
    // editor.
    user_cfg();
    // The editor always opens on row 1, so the row count is started afresh for a test that runs it
    // a second time.
    restart_rows();
    return read_players();
  }
};

TEST_F(PlayerEditor, ScreenCellByCell) {
  // Values differ from row to row where it matters, so a value drawn in the wrong place shows up
  // as a wrong text.
  user_base u = bob();
  u.experience = 1234;
  u.money = 500;
  u.bank = 70000;
  u.currency = 12.5f;
  u.jewel = 1;
  u.games_won = 1;
  copy_field(u.role, "~2Knight");
  write_players({u});
  quit();
  edit();
  // Taken before the first key, so the selection is still on the Name row although the script has
  // already moved on and quit.
  const console::Screen& s = at_key(0);
  EXPECT_EQ(s.row_text(1), pad(std::string(35, ' ') + "User 0", 80));
  EXPECT_TRUE(attrs(s, 1, 1, 80, 0x1F));
  // A label window is 12 columns wide, so values start at column 13 on the left and at column 53
  // on the right. The first entry belongs to screen row 4.
  const std::string rows[] = {
      pad("Name        : Ann Smith", 40) + pad("Alias       : ~!Bob", 40),
      pad("Experience  : 1234", 40) + pad("Level       : 2", 40),
      pad("Status      : Alive", 40) + pad("Gender      : ~*M", 40),
      pad("Armors #    : 1", 40) + pad("Weapon #    : 1", 40),
      pad("Gold on hand: 500", 40) + pad("Gold in bank: 70000", 40),
      pad("Cash on hand: 12.50", 40) + pad("Cash in bank: 0.00", 40),
      pad("Hit points  : 60", 40) + pad("User fights : 15", 40),
      pad("User role   : ~2Knight Games won 1", 40) + pad("Reset User  : 7", 40),
      pad("Jewel       : True", 40) + pad("Days off    : 0", 40),
      pad("Seen King   : False", 40) + pad("Sword       : False", 40),
      pad("Quit & save", 80),
  };
  for (int r = 4; r <= 14; ++r) EXPECT_EQ(s.row_text(r), rows[r - 4]) << "row " << r;
  EXPECT_TRUE(attrs(s, 4, 1, 4, 0x7E));  // "Name", selected
  // The row colours cover just the letters of a label; the blank cells between label and value
  // keep the screen's colours.
  EXPECT_TRUE(attrs(s, 4, 5, 12, 0x1F));
  EXPECT_TRUE(attrs(s, 4, 13, 40, 0x1F));
  EXPECT_TRUE(attrs(s, 4, 46, 80, 0x1F));
  // An unselected label differs from the selected one only in its background: 0x1E here, 0x7E
  // above.
  EXPECT_TRUE(attrs(s, 4, 41, 45, 0x1E));  // "Alias"
  EXPECT_TRUE(attrs(s, 14, 1, 11, 0x1E));  // "Quit & save"
  EXPECT_EQ(s.row_text(23),
            "Use up-dn arrows to select. Use right-left arrows to change users.              ");
  EXPECT_TRUE(attrs(s, 23, 1, 80, 0x70));
  EXPECT_EQ(s.row_text(24), pad("Press Enter to change name", 80));
  EXPECT_TRUE(attrs(s, 24, 1, 80, 0x74));
  EXPECT_EQ(s.row_text(25), std::string(80, ' '));
  EXPECT_TRUE(attrs(s, 25, 1, 80, 0x1F));
  // Leaving clears the screen in white on blue.
  EXPECT_EQ(screen().row_text(4), std::string(80, ' '));
  // This is the screen as it is now, after the editor returned, and not one recorded at a key.
  EXPECT_TRUE(attrs(screen(), 4, 1, 80, 0x1F));
}

TEST_F(PlayerEditor, HelpOfEachRow) {
  user_base u = bob();
  // Marks 2 and 4 are set and 3 and 5 are not, so a mark printed in the wrong position would
  // change the help line.
  u.seen_2 = 1;
  u.seen_4 = 1;
  write_players({u});
  // Each call moves down a single row, so the screen at key k - 1 has row k selected. The Enter
  // after the loop falls on row 21 and saves.
  for (int k = 2; k <= 21; ++k) select(k);
  keys({kEnter});
  edit();
  // Nothing was edited, so the live marks 1 0 1 and the copies 1 0 1 agree; the fourth mark has no
  // copy.
  const std::string toggle = "Enter toggles  ( Level 2  Seen 1 0 1 0  1 0 1 lev 2) ";
  const std::string step = "Pgup adds 1 Pgdn subtracts 1 when reaches max or 0 resets to 1";
  // Level 2 times 500.
  const std::string money = "Pgup adds 1000 Pgdn subtracts 1000";
  // clang-format off
  const std::string help[] = {"Press Enter to change name", "Press Enter to change Alias", money, step,
                              toggle, toggle, step, step, money, money, money, money,
                              "Enter resets to max", "Enter resets to max", toggle,
                              "\"Enter\" resets user by toggling date to give him another time on today",
                              toggle, "Enter resets user to no days off as if he played today",
                              "Enter toggles", toggle, "Quit and save changes to data base file"};
  // clang-format on
  for (int k = 1; k <= 21; ++k) {
    SCOPED_TRACE("row " + std::to_string(k));
    EXPECT_EQ(at_key(k - 1).row_text(24), pad(help[k - 1], 80));
  }
  // The selection on the right column.
  EXPECT_TRUE(attrs(at_key(1), 4, 41, 45, 0x7E));
  EXPECT_TRUE(attrs(at_key(1), 4, 1, 4, 0x1E));
}

// One row's keys on one player: what the record holds afterwards.
struct RowCase {
  // Shown in the trace of a failing case.
  const char* what;
  int row;
  std::vector<int> keys;
  // Changes the sample player before it is written, so the editor reads the starting value from
  // the file.
  std::function<void(user_base&)> before;
  // Checks the record read back from the file, so a case fails too when the edit was made but not
  // saved.
  std::function<void(const user_base&)> after;
};

TEST_F(PlayerEditor, EveryRowsKeys) {
  // Rows that ignore which key was pressed are tried with different ones, such as Page Down on the
  // hit points.
  constexpr int E = kEnter, U = kPgUp, D = kPgDn;
  // clang-format off
  const RowCase cases[] = {
      {"experience up", 3, {U}, [](user_base& u) { u.experience = 5000; },
       [](const user_base& u) { EXPECT_EQ(u.experience, 6000); }},
      {"experience down to 0", 3, {D}, [](user_base& u) { u.experience = 500; },
       [](const user_base& u) { EXPECT_EQ(u.experience, 0); }},
      {"experience Enter", 3, {E}, [](user_base& u) { u.experience = 5000; },
       [](const user_base& u) { EXPECT_EQ(u.experience, 5000); }},
      {"experience past a million", 3, {U}, [](user_base& u) { u.experience = 999500; },
       [](const user_base& u) { EXPECT_EQ(u.experience, 0); }},
      {"experience to a million", 3, {U}, [](user_base& u) { u.experience = 999000; },
       [](const user_base& u) { EXPECT_EQ(u.experience, 1000000); }},
      {"level 12 up", 4, {U}, [](user_base& u) { u.level = 12; },
       [](const user_base& u) { EXPECT_EQ(u.level, 1); }},
      {"level 1 down", 4, {D}, [](user_base& u) { u.level = 1; },
       [](const user_base& u) { EXPECT_EQ(u.level, 1); }},
      {"level 5 up", 4, {U, U}, [](user_base& u) { u.level = 5; },
       [](const user_base& u) { EXPECT_EQ(u.level, 7); }},
      {"dead to alive", 5, {E}, [](user_base& u) { u.status = 1; },
       [](const user_base& u) { EXPECT_EQ(u.status, 0); }},
      {"alive to dead", 5, {U}, [](user_base& u) { u.status = 0; },
       [](const user_base& u) { EXPECT_EQ(u.status, 1); }},
      {"killed asleep", 5, {D}, [](user_base& u) { u.status = 2; },
       [](const user_base& u) { EXPECT_EQ(u.status, 1); }},
      {"male to female", 6, {E}, [](user_base&) {},
       [](const user_base& u) { EXPECT_EQ(field_text(u.gender), "~*F"); }},
      {"female to male", 6, {D}, [](user_base& u) { copy_field(u.gender, "~*F"); },
       [](const user_base& u) { EXPECT_EQ(field_text(u.gender), "~*M"); }},
      {"armor 15 up", 7, {U}, [](user_base& u) { u.armor = 15; },
       [](const user_base& u) { EXPECT_EQ(u.armor, 1); }},
      {"armor 3 down", 7, {D}, [](user_base& u) { u.armor = 3; },
       [](const user_base& u) { EXPECT_EQ(u.armor, 2); }},
      {"weapon 14 up", 8, {U}, [](user_base& u) { u.weapon = 14; },
       [](const user_base& u) { EXPECT_EQ(u.weapon, 15); }},
      {"weapon 1 down", 8, {D}, [](user_base& u) { u.weapon = 1; },
       [](const user_base& u) { EXPECT_EQ(u.weapon, 1); }},
      {"gold Enter", 9, {E}, [](user_base& u) { u.money = 700; },
       [](const user_base& u) { EXPECT_EQ(u.money, 700u); }},
      {"gold down to 0", 9, {D}, [](user_base& u) { u.money = 300; },
       [](const user_base& u) { EXPECT_EQ(u.money, 0u); }},
      {"gold up to the top", 9, {U, U}, [](user_base& u) { u.money = 1999500; },
       [](const user_base& u) { EXPECT_EQ(u.money, 2000000u); }},
      {"bank up", 10, {U}, [](user_base& u) { u.bank = 1000; },
       [](const user_base& u) { EXPECT_EQ(u.bank, 2000u); }},
      {"bank down to 0", 10, {D}, [](user_base& u) { u.bank = 999; },
       [](const user_base& u) { EXPECT_EQ(u.bank, 0u); }},
      {"dollars down to 0", 11, {D}, [](user_base& u) { u.currency = 100.5f; },
       [](const user_base& u) { EXPECT_EQ(u.currency, 0.0f); }},
      {"dollars Enter", 11, {E}, [](user_base& u) { u.currency = 100.5f; },
       [](const user_base& u) { EXPECT_EQ(u.currency, 100.5f); }},
      {"city bank up to the top", 12, {U}, [](user_base& u) { u.citybank = 1999999.0f; },
       [](const user_base& u) { EXPECT_EQ(u.citybank, 2000000.0f); }},
      {"hit points", 13, {D}, [](user_base& u) { u.hitpt = 5; },
       [](const user_base& u) { EXPECT_EQ(u.hitpt, 60); }},
      {"fights", 14, {E}, [](user_base& u) { u.fights = 3; },
       [](const user_base& u) { EXPECT_EQ(u.fights, 15); }},
      {"ninth knighthood", 15, {U}, [](user_base& u) { u.games_won = 8; },
       [](const user_base& u) {
         // The count goes from 8 to 9, and 9 is the first count with the King's title.
         EXPECT_EQ(u.games_won, 9);
         EXPECT_EQ(field_text(u.role), "~!King");
       }},
      {"knighthoods at most 200", 15, {U}, [](user_base& u) { u.games_won = 200; },
       [](const user_base& u) {
         // At 200 the key changes nothing in the count, yet the title is still written from it.
         EXPECT_EQ(u.games_won, 200);
         EXPECT_EQ(field_text(u.role), "~!King");
       }},
      {"knighthoods at least 0", 15, {D}, [](user_base& u) { u.games_won = 0; },
       [](const user_base& u) {
         EXPECT_EQ(u.games_won, 0);
         EXPECT_EQ(field_text(u.role), "~=Page");
       }},
      {"title from the knighthoods", 15, {E}, [](user_base& u) { u.games_won = 3; },
       [](const user_base& u) { EXPECT_EQ(field_text(u.role), "~1Knight"); }},
      {"days off to none", 18, {E}, [](user_base& u) { u.days_off = 3; },
       [](const user_base& u) { EXPECT_EQ(u.days_off, 0); }},
      {"no days off stays none", 18, {E}, [](user_base& u) { u.days_off = 0; },
       [](const user_base& u) { EXPECT_EQ(u.days_off, 0); }},
      {"days off to none with Page Up", 18, {U}, [](user_base& u) { u.days_off = 16; },
       [](const user_base& u) { EXPECT_EQ(u.days_off, 0); }},
      {"seen the king", 19, {E}, [](user_base&) {},
       [](const user_base& u) { EXPECT_EQ(u.seen_king, 1); }},
      {"not seen the king", 19, {E, E, E}, [](user_base&) {},
       [](const user_base& u) { EXPECT_EQ(u.seen_king, 1); }},
      {"other keys do nothing", 9, {' ', 'x', '0', kLeft, kRight}, [](user_base& u) { u.money = 700; },
       [](const user_base& u) { EXPECT_EQ(u.money, 700u); }},
  };
  // clang-format on
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.what);
    user_base u = bob();
    // The case changes a fresh copy, so nothing carries over from the case before it.
    c.before(u);
    write_players({u});
    select(c.row);
    // Left and Right can stand among the keys, because with one player they wrap to the same
    // record.
    for (int k : c.keys) script.push_key(k);
    quit();
    const std::vector<user_base> got = edit();
    // Stops here if the count is wrong, since the next line reads the first element.
    ASSERT_EQ(got.size(), 1u);
    c.after(got[0]);
  }
}

// A numeric field of the record, read and set as a long, with its row.
struct NumberField {
  const char* name;
  int row;
  // Fields of different types are compared as long, so one table can serve them all. The largest
  // gold value, 4294967295, needs a long of 64 bits.
  long (*get)(const user_base&);
  void (*set)(user_base&, long);
};

// The stepped rows on values at and past the edges of their ranges (the player is on level
// 2: money steps are 1000). A step moves a value toward its range; a value the game can
// hold above the range stays with Enter and Page Up and comes down one step with Page Down.
TEST_F(PlayerEditor, StepsKeepValuesBeyondTheirRange) {
  constexpr int E = kEnter, U = kPgUp, D = kPgDn;
  // clang-format off
  const NumberField experience{"experience", 3, [](const user_base& u) -> long { return u.experience; },
                               [](user_base& u, long v) { u.experience = static_cast<int32_t>(v); }};
  // Level, armor and weapon share one stepping function with different tops, 12 for the level and
  // 15 for the other two, so each is tried at its own edge.
  const NumberField level{"level", 4, [](const user_base& u) -> long { return u.level; },
                          [](user_base& u, long v) { u.level = static_cast<int16_t>(v); }};
  const NumberField armor{"armor", 7, [](const user_base& u) -> long { return u.armor; },
                          [](user_base& u, long v) { u.armor = static_cast<int16_t>(v); }};
  const NumberField weapon{"weapon", 8, [](const user_base& u) -> long { return u.weapon; },
                           [](user_base& u, long v) { u.weapon = static_cast<int16_t>(v); }};
  // The field is unsigned, and the table includes its largest value to show that it is not taken
  // for a negative number: Page Up leaves it and Page Down takes 1000 off.
  const NumberField money{"gold on hand", 9, [](const user_base& u) -> long { return u.money; },
                          [](user_base& u, long v) { u.money = static_cast<uint32_t>(v); }};
  const NumberField bank{"gold in bank", 10, [](const user_base& u) -> long { return u.bank; },
                         [](user_base& u, long v) { u.bank = static_cast<uint32_t>(v); }};
  // The cast drops cents, but the cases use whole amounts, and a float holds whole numbers of this
  // size exactly.
  const NumberField cash{"cash on hand", 11, [](const user_base& u) -> long { return static_cast<long>(u.currency); },
                         [](user_base& u, long v) { u.currency = static_cast<float>(v); }};
  const NumberField city{"cash in bank", 12, [](const user_base& u) -> long { return static_cast<long>(u.citybank); },
                         [](user_base& u, long v) { u.citybank = static_cast<float>(v); }};
  // The step here is 1 whatever the level, so 250 comes down to 249.
  const NumberField won{"games won", 15, [](const user_base& u) -> long { return u.games_won; },
                        [](user_base& u, long v) { u.games_won = static_cast<int16_t>(v); }};
  // A case refers to its field and does not copy it, so the descriptions above have to live as
  // long as the table.
  struct Case { const NumberField& field; long before; int key; long after; };
  // The pairs around an edge show the rule: experience 1,000,500 with Page Down gives 999,500,
  // while 999,500 with Page Up would pass a million and gives 0. Level 13 comes down to 12 but
  // does not move up, and level 12 with Page Up restarts at 1.
  const Case cases[] = {
      {experience, 1500000, E, 1500000}, {experience, 1500000, U, 1500000},
      {experience, 1500000, D, 1499000}, {experience, 1000000, E, 1000000},
      {experience, 1000000, D, 999000},  {experience, 1000500, D, 999500},
      {experience, 999500, U, 0},        {experience, 0, E, 0},
      {experience, 2500000, U, 2500000}, {experience, 2500000, D, 2499000},
      {level, 13, E, 13},   {level, 13, U, 13},   {level, 13, D, 12},   {level, 12, E, 12},
      {level, 12, U, 1},    {level, 1, D, 1},     {level, 0, U, 1},     {level, 0, E, 0},
      {armor, 20, E, 20},   {armor, 20, U, 20},   {armor, 20, D, 19},   {armor, 15, U, 1},
      {weapon, 16, E, 16},  {weapon, 16, U, 16},  {weapon, 16, D, 15},  {weapon, 1, D, 1},
      {money, 2500000, E, 2500000}, {money, 2500000, U, 2500000}, {money, 2500000, D, 2499000},
      {money, 4294967295, U, 4294967295}, {money, 4294967295, D, 4294966295},
      {money, 2000000, U, 2000000}, {money, 1999500, U, 2000000}, {money, 500, D, 0},
      {bank, 3000000, U, 3000000},  {bank, 3000000, D, 2999000},  {bank, 3000000, E, 3000000},
      {cash, 2500000, U, 2500000},  {cash, 2500000, D, 2499000},  {cash, 2500000, E, 2500000},
      {city, 2500000, U, 2500000},  {city, 2500000, D, 2499000},
      {won, 250, E, 250},   {won, 250, U, 250},   {won, 250, D, 249},   {won, 200, U, 200},
      {won, 0, D, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Many cases share a field, so the trace needs the starting value and the key as well to tell
    // them apart.
    SCOPED_TRACE(std::string(c.field.name) + " " + std::to_string(c.before) + " key " +
                 std::to_string(c.key));
    user_base u = bob();
    c.field.set(u, c.before);
    write_players({u});
    select(c.field.row);
    keys({c.key});
    quit();
    const std::vector<user_base> got = edit();
    ASSERT_EQ(got.size(), 1u);
    // Enter has to give back the very value that was read, even outside the range.
    EXPECT_EQ(c.field.get(got[0]), c.after);
  }
}

TEST_F(PlayerEditor, TitlesOfTheKnighthoods) {
  // The index is the number of knighthoods. The last two entries are equal because the title stays
  // the same from 9 on.
  const char* titles[] = {"~=Page",   "~2Knight", "~4Knight", "~1Knight", "~!Knight", "~2Prince",
                          "~4Prince", "~1Prince", "~!Prince", "~!King",   "~!King"};
  for (int won = 0; won <= 10; ++won) {
    user_base u = bob();
    u.games_won = static_cast<int16_t>(won);
    write_players({u});
    select(15);
    // Enter leaves the count alone and writes the title from it, so the starting role does not
    // matter.
    keys({kEnter});
    quit();
    // The whole run of the editor happens inside this expectation; at() throws if no record came
    // back.
    EXPECT_EQ(field_text(edit().at(0).role), titles[won]) << won;
  }
}

TEST_F(PlayerEditor, JewelSetAndClearedGivesBackWhatWasRead) {
  user_base u = bob();
  // Hit points follow the level, 4 * 30 = 120, which keeps the sample player consistent.
  u.level = 4;
  u.hitpt = 120;
  u.seen_2 = 1;
  u.seen_4 = 1;
  write_players({u});
  select(17);
  // The first Enter sets the jewel and all four marks, the second clears it and puts the copies
  // back.
  keys({kEnter, kEnter});
  quit();
  const user_base got = edit().at(0);
  // select(17) takes keys 0 to 15 and the first Enter is key 16, so key 17 sees the jewel set and
  // not yet cleared.
  EXPECT_EQ(at_key(17).row_text(12).substr(0, 18), "Jewel       : True");
  // While the jewel is on, the live marks are 1 1 1 1 but the copies still read 1 0 1: setting it
  // must not touch them.
  EXPECT_EQ(at_key(17).row_text(24),
            pad("Enter toggles  ( Level 4  Seen 1 1 1 1  1 0 1 lev 4) ", 80));
  EXPECT_EQ(got.jewel, 0);
  EXPECT_EQ(got.level, 4);
  EXPECT_EQ(got.seen_2, 1);
  // This mark was 0 in the file and 1 while the jewel was on, so it shows that the copy was used
  // and not a fixed value.
  EXPECT_EQ(got.seen_3, 0);
  EXPECT_EQ(got.seen_4, 1);
  EXPECT_EQ(got.seen_5, 0);
}

TEST_F(PlayerEditor, SwordSetAndCleared) {
  user_base u = bob();
  u.level = 4;
  u.jewel = 1;
  // A mark that is already set before the sword is taken must still be set with it.
  u.seen_3 = 1;
  write_players({u});
  select(20);
  keys({kEnter});
  quit();
  user_base got = edit().at(0);
  EXPECT_EQ(got.sword, 1);
  EXPECT_EQ(got.level, 12);
  EXPECT_EQ(got.jewel, 0);
  // The sum is 4 when each of the four marks is 1.
  EXPECT_EQ(got.seen_2 + got.seen_3 + got.seen_4 + got.seen_5, 4);
  // A second run on the file just saved: the reference copies are now taken from level 12 and from
  // marks that are all set.
  select(20);
  keys({kEnter});
  quit();
  got = edit().at(0);
  EXPECT_EQ(got.sword, 0);
  EXPECT_EQ(got.level, 12);  // as read this time
  // Set in the file by the first run, so it is what the copy gives back, while seen_5 goes to 0
  // because it has no copy.
  EXPECT_EQ(got.seen_2, 1);
  EXPECT_EQ(got.seen_5, 0);
}

TEST_F(PlayerEditor, JewelTakesTheLevelSetOnTheLevelRow) {
  user_base u = bob();
  u.level = 4;
  write_players({u});
  // All three edits happen in one run, so the reference level is the one set by hand and not the 4
  // in the file.
  select(4);
  keys({kPgUp});  // level 5, and the reference level with it
  select(20);
  keys({kEnter});  // the sword: level 12
  select(17);
  keys({kEnter});  // the jewel: back to 5, the sword gone
  quit();
  const user_base got = edit().at(0);
  // The level goes 4, 5, 12 and back to 5; a result of 4 would mean that the level row had left
  // its reference copy behind.
  EXPECT_EQ(got.level, 5);
  EXPECT_EQ(got.jewel, 1);
  EXPECT_EQ(got.sword, 0);
}

TEST_F(PlayerEditor, ResetUserMovesTheDateBackAndForth) {
  write_players({bob()});
  select(16);
  // The space ends the message after the first Enter. Without it the second Enter would be used up
  // there and the date would stay at 6.
  keys({kEnter, ' ', kEnter});
  quit();
  const user_base got = edit().at(0);
  EXPECT_EQ(got.date, kToday);
  const console::Screen& told = at_key(16);  // the key that ends the message
  EXPECT_EQ(told.row_text(24), pad("~!Bob is reset for today if he gets back on.", 80));
  EXPECT_TRUE(attrs(told, 24, 1, 80, 0x70));
  // Column 53 is where the right-hand values begin. The first screen follows the message and shows
  // the date one day back, the second follows the other Enter and shows today again.
  EXPECT_EQ(text(at_key(17), 11, 53, 57), ": 6  ");
  EXPECT_EQ(text(at_key(18), 11, 53, 57), ": 7  ");
}

TEST_F(PlayerEditor, NamesAreTypedIntoTheirFields) {
  write_players({bob()});
  keys({kEnter});
  type("Ann Teller");
  keys({kEnter});
  select(2);
  // The alias row opens its prompt for Page Down as well, as its action does not look at the key.
  keys({kPgDn});
  // More than the alias can take: 24 of the 30 characters reach the file.
  type(std::string(30, 'z'));
  keys({kEnter});
  // The first Enter opens the alias prompt and the second is the empty entry.
  keys({kEnter, kEnter});  // an empty entry keeps the alias
  quit();
  const user_base got = edit().at(0);
  EXPECT_EQ(field_text(got.name), "Ann Teller");
  EXPECT_EQ(field_text(got.alias), std::string(24, 'z'));
  // Key 0 opened the prompt, so this is the moment before the first letter, with the input window
  // still blank from column 11 to 36.
  const console::Screen& s = at_key(1);
  EXPECT_EQ(s.row_text(22), pad("Enter new name", 80));
  EXPECT_TRUE(attrs(s, 22, 1, 80, 0x70));
  EXPECT_TRUE(attrs(s, 24, 11, 36, 0x70));
  // Two letters have been typed by now. They stand in other colours than the untouched part of the
  // window.
  EXPECT_EQ(at_key(3).row_text(24).substr(10, 3), "An ");
  EXPECT_TRUE(attrs(at_key(3), 24, 11, 12, 0x1F));
  // Keys 1 to 11 finish the name, key 12 moves down and key 13 opens this prompt, so two letters
  // follow before the screen is taken at key 15.
  EXPECT_EQ(at_key(15).row_text(22), pad("Enter new alias", 80));
}

TEST_F(PlayerEditor, PlayersWrapBothWaysAndTheHeaderIsRedrawn) {
  user_base a = bob(0), b = bob(1), c = bob(2);
  // Different amounts tell the players apart after the edits, and number 10 gives the header two
  // digits.
  b.money = 11;
  c.user_num = 10;
  c.money = 22;
  write_players({a, b, c});
  select(9);
  // Left from the first player wraps to the last.
  keys({kLeft, kPgUp});                           // player 3
  keys({kRight, kPgDn});                          // player 1
  // Four steps from the first player pass 1, 2 and 0 and end at index 1, so this wraps around once
  // more.
  keys({kRight, kRight, kRight, kRight, kPgUp});  // player 2
  quit();
  const std::vector<user_base> got = edit();
  ASSERT_EQ(got.size(), 3u);
  // The sample starts with 500, and a step of 1000 down stops at 0.
  EXPECT_EQ(got[0].money, 0u);
  EXPECT_EQ(got[1].money, 1011u);
  EXPECT_EQ(got[2].money, 1022u);
  EXPECT_EQ(at_key(9).row_text(1), pad(std::string(35, ' ') + "User 10", 80));
  // The player before was number 10, so a header that was not cleared would still show its second
  // digit here.
  EXPECT_EQ(at_key(11).row_text(1), pad(std::string(35, ' ') + "User 0", 80));
}

TEST_F(PlayerEditor, AFileWithNothingChangedIsLeftAsItIs) {
  write_players({bob(0), bob(1)});
  // A part record at the end makes the file differ from what the whole records alone would give.
  write_file("userbase.dat", read_file("userbase.dat") + "half a record");
  const std::string before = read_file("userbase.dat");
  quit();
  edit();
  EXPECT_EQ(read_file("userbase.dat"), before);
}

// A partial record after the last player is no player, and goes back after them as it was.
TEST_F(PlayerEditor, TheBytesAfterTheLastWholeRecordAreKept) {
  write_players({bob(0), bob(1)});
  const std::string tail(100, 'x');
  write_file("userbase.dat", read_file("userbase.dat") + tail);
  // Changing the player shown is no edit, so it must not touch any record.
  keys({kRight});  // the second player: one that was read, nothing more
  quit();
  const std::vector<user_base> got = edit();
  EXPECT_EQ(got.size(), 2u);
  const std::string saved = read_file("userbase.dat");
  EXPECT_EQ(saved.size(), 2 * user_base::kSize + tail.size());
  EXPECT_EQ(saved.substr(2 * user_base::kSize), tail);
}

TEST_F(PlayerEditor, NoPlayersSaysSoAndReturns) {
  // The two spaces after "playing" belong to the message.
  const std::string told = "No users are playing  or " + dir_ + "userbase.dat is missing";
  // The cast gives the list one element type; a bare nullptr beside string literals could not be
  // deduced.
  for (const char* bytes : {static_cast<const char*>(nullptr), "", "less than a record"}) {
    SCOPED_TRACE(bytes ? bytes : "no file");
    if (bytes) write_file("userbase.dat", bytes);
    keys({' '});
    // The recorded screens are dropped so that index 0 means the message of this round.
    script.at_key.clear();
    user_cfg();
    EXPECT_EQ(at_key(0).row_text(24), pad(told, 80));
    EXPECT_TRUE(attrs(at_key(0), 24, 1, 80, 0x70));
    // The refusal must not create a missing file, nor remove one that is too short.
    EXPECT_EQ(exists("userbase.dat"), bytes != nullptr);
    if (bytes) {
      EXPECT_EQ(read_file("userbase.dat"), bytes);
    }
  }
}

TEST_F(PlayerEditor, MoreThanNinetyNinePlayersAreRefusedAndKept) {
  std::vector<user_base> many;
  // One more than the table takes.
  for (int i = 0; i < 100; ++i) many.push_back(bob(i));
  write_players(many);
  const std::string before = read_file("userbase.dat");
  keys({' '});
  user_cfg();
  // The message is longer than a row, so only its start is compared: the path and the 35
  // characters from the file name on.
  EXPECT_EQ(at_key(0).row_text(24).substr(0, dir_.size() + 35),
            dir_ + "userbase.dat holds 100 players; the");
  EXPECT_EQ(read_file("userbase.dat"), before);
  // 99 are taken.
  many.pop_back();
  write_players(many);
  keys({kRight});
  quit();
  edit();
  // The screens were not cleared: key 0 answered the refusal and key 1 moved right, so key 2 sees
  // the second player.
  EXPECT_EQ(text(at_key(2), 1, 36, 42), "User 1 ");
  EXPECT_EQ(read_players().size(), 99u);
}

TEST_F(PlayerEditor, NotWhileZorvIsRunning) {
  write_players({bob()});
  const std::string before = read_file("userbase.dat");
  GameLock zorv;
  // A second lock object in this same process stands in for the running game. It writes no holder,
  // so the message names no process.
  ASSERT_TRUE(zorv.try_acquire(dir_));
  keys({' '});
  user_cfg();
  EXPECT_EQ(at_key(0).row_text(24),
            pad("Zorv is running in this game directory. Edit again when it has ended.", 80));
  EXPECT_EQ(read_file("userbase.dat"), before);
  // Has to be released before the next run, or the editor would be refused again.
  zorv.release();
  quit();
  edit();
  // The editor gives the lock back when it is left.
  GameLock again;
  // Succeeds only if the editor's own lock ended with it.
  EXPECT_TRUE(again.try_acquire(dir_));
}

TEST_F(PlayerEditor, AGameDirectoryThatIsNotThere) {
  // The path points to a directory that does not exist, so making the lock file fails for another
  // reason than a holder, and the message has to say which.
  copy_field(state.conf.zorv_path, dir_ + "gone/");
  keys({' '});
  user_cfg();
  const std::string told =
      "The lock file " + dir_ + "gone/zorv.lck cannot be made: No such file or directory";
  EXPECT_EQ(one_line(at_key(0), 24, 25).substr(0, told.size()), told);  // broken between words
  // The editor must not create the directory to make its lock.
  EXPECT_FALSE(exists("gone"));
}

// A refused editor names who holds the lock, as the holder wrote it into the lock file.
TEST_F(PlayerEditor, ARefusalNamesTheHolderOfTheLock) {
  // The lock is held by this very process, so its number is the one the message should give.
  const std::string pid = std::to_string(getpid());
  const struct {
    const char* holder;
    std::string told;
  } cases[] = {
      {"zorv", "Zorv (process " + pid +
                   ") is running in this game directory. Edit again when it has ended."},
      {"zorvcfg", "Another zorvcfg (process " + pid +
                      ") is editing this game directory. Edit again when it has ended."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.holder);
    write_players({bob(0)});
    // Without this the first index would still show the message of the case before.
    script.at_key.clear();
    GameLock other;
    ASSERT_TRUE(other.try_acquire(dir_));
    // The lock has to be held first; the name then goes into its file for the refused editor to
    // read.
    other.tell_holder(c.holder);
    keys({' '});
    user_cfg();
    EXPECT_EQ(one_line(at_key(0), 24, 25), c.told + " ");  // broken between words
  }
}

// Where several callers play at once a node holds the game lock only for a moment; its
// held slot says it plays. The editor takes the lock, finds the slots held, names who is
// on and gives the lock back; once they have left it opens.
TEST_F(PlayerEditor, NotWhileNodesArePlaying) {
  // Makes the note a node leaves in its slot. The aliases in the cases carry colour codes, and the
  // messages are expected without them: "~9C~1y" is told as Cy.
  auto note = [](int node, const char* name, const char* alias, const char* place) {
    NodeNote n;
    n.node = node, n.at_once = 8, n.pid = getpid(), n.since = 1;
    n.name = name, n.alias = alias, n.place = place;
    return n;
  };
  const struct {
    std::vector<NodeNote> on;
    int unnoted;  // slots held with no note written yet
    std::string told;
  } cases[] = {
      {{note(2, "Ann Smith", "~!Ann", "Village")},
       0,
       "A caller is playing in this game directory: Ann on node 2 (Village). Edit again when "
       "nobody plays."},
      {{note(2, "Ann Smith", "~!Ann", "Village"), note(5, "Cy Hale", "~9C~1y", "New York")},
       0,
       "2 callers are playing in this game directory: Ann on node 2 (Village), Cy on node 5 "
       "(New York). Edit again when nobody plays."},
      // A new caller has no alias until he registers; the board's name stands for it.
      {{note(3, "Ann Smith", "", "")},
       0,
       "A caller is playing in this game directory: Ann Smith on node 3. Edit again when "
       "nobody plays."},
      {{},
       1,
       "A caller is playing in this game directory: a caller on slot 9. Edit again when "
       "nobody plays."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told);
    write_players({bob()});
    const std::string before = read_file("userbase.dat");
    // The locks live in this vector until the end of the round, so the slots stay held while the
    // editor runs.
    std::vector<std::unique_ptr<FileLock>> unnoted;
    for (int k = 1; k <= c.unnoted; ++k) {
      int error = 0;  // a slot whose file no node has written yet
      // Slots are taken from 9 on, past the 8 that the noted callers use, so the two kinds cannot
      // collide. With no note to read, the message can give only the slot number.
      unnoted.push_back(Env::current().try_lock(node_slot_path(dir_, 8 + k), error));
      ASSERT_TRUE(unnoted.back()) << error;
    }
    std::vector<std::unique_ptr<NodeSlot>> slots;
    for (const NodeNote& n : c.on) {
      int error = 0;
      // Each slot object keeps its claim while it exists, and holding it by pointer lets the
      // vector grow without moving it.
      slots.push_back(std::make_unique<NodeSlot>());
      ASSERT_TRUE(slots.back()->claim(dir_, 8, n, error)) << error;
    }
    script.at_key.clear();
    keys({' '});
    user_cfg();
    // These messages fit on the last two rows, so the row above them has to stay blank.
    EXPECT_EQ(at_key(0).row_text(23), pad("", 80));
    EXPECT_EQ(prose(at_key(0), 24, 25), c.told);  // broken between words
    EXPECT_EQ(read_file("userbase.dat"), before);
    // The slots are still held at this point, but the game lock has to be free, so that nodes can
    // go on using it.
    GameLock after;
    EXPECT_TRUE(after.try_acquire(dir_)) << "the refused editor keeps the lock";
  }
  // With every slot let go the editor opens.
  write_players({bob()});
  // The slots of the last round were let go when its vectors went out of scope.
  script.at_key.clear();
  quit();
  edit();
  EXPECT_EQ(text(at_key(0), 1, 36, 41), "User 0");
}

// More callers than the prompt area can name: as many as its four rows hold, then how
// many more.
TEST_F(PlayerEditor, ARefusalNamesTheCallersThatFit) {
  std::vector<std::unique_ptr<NodeSlot>> slots;
  // Long names on 32 nodes make a list that cannot fit on four rows of 80 columns.
  for (int k = 1; k <= 32; ++k) {
    NodeNote n;
    n.node = k, n.at_once = 32, n.pid = getpid();
    n.alias = "Player number " + std::to_string(k), n.place = "Village";
    int error = 0;
    slots.push_back(std::make_unique<NodeSlot>());
    // A failed claim would make the count in the message wrong, so the test stops at once and
    // shows the error number.
    ASSERT_TRUE(slots.back()->claim(dir_, 32, n, error)) << error;
  }
  write_players({bob()});
  keys({' '});
  user_cfg();
  const std::string told = prose(at_key(0), 22, 25);
  EXPECT_TRUE(
      told.starts_with("32 callers are playing in this game directory: Player number 1 "
                       "on node 1 (Village), Player number 2 on node 2 (Village), "))
      << told;
  // Every caller has the same place, so counting it counts the callers named.
  int named = 0;
  for (size_t at = told.find("(Village)"); at != std::string::npos;
       at = told.find("(Village)", at + 1))
    ++named;
  // Five are named, so the message has to close with 27 more.
  EXPECT_EQ(named, 5) << told;
  EXPECT_EQ(at_key(0).row_text(22).substr(0, 10), "32 callers") << "the rows above are taken";
  // Worked out from the number counted, so the named and the unnamed have to add up to 32.
  const std::string more =
      ", and " + std::to_string(32 - named) + " more. Edit again when nobody plays.";
  EXPECT_TRUE(told.ends_with(more)) << told;
}

// A save that fails is told with the file and the reason and keeps the old file; the
// editor stays open with the changes, and a second save, once the cause is gone, writes them.
TEST_F(PlayerEditor, AFailedSaveIsToldAndTheChangesStayForTheNextSave) {
  write_players({bob(0), bob(1)});
  const std::string before = read_file("userbase.dat");
  select(9);
  keys({kPgUp});
  quit();
  // Ends the failure message. After it the keys run out while the editor waits again, which is how
  // the test learns that it did not close.
  keys({' '});
  int code = 0;
  with_file_size_limit(600, [&code] {
    try {
      user_cfg();
    } catch (const ScriptRanOut&) {
      code = 2;  // still open, waiting for the sysop
    }
  });
  EXPECT_EQ(code, 2);
  // The key that was missing recorded no screen, so the last one is the message as it stood when
  // the space was read.
  const std::string rows = one_line(script.at_key.back(), 22, 25);
  EXPECT_NE(rows.find("Cannot write " + dir_ + "userbase.dat: "), std::string::npos) << rows;
  EXPECT_NE(rows.find("File too large. It keeps what it held; your changes stay to save again."),
            std::string::npos)
      << rows;
  EXPECT_EQ(read_file("userbase.dat"), before);
  // The step is still in memory although the file was not changed, so a further save could write
  // it.
  EXPECT_EQ(state.user.at(0).money, bob(0).money + 1000);
}

// The save under every fault and crash point: a failure is told with the file and the
// reason and keeps the old file, and the editor stays open with the changes, which the next
// save writes; a crash leaves the old file or the new one, whole.
TEST_F(PlayerEditor, EveryFaultOfTheSaveKeepsAWholeFileAndIsTold) {
  each_fault_of_the_save(
      "userbase.dat",
      [&] {
        // Written again for each fault, so a file changed by one round does not feed the next.
        write_players({bob(0), bob(1)});
        select(9);
        keys({kPgUp});
        quit();
        // The selection is still on the quit row after the message, so a single Enter saves again.
        keys({' ', kEnter});  // the failure told, then Quit & save once more
      },
      [&] {
        try {
          user_cfg();
        } catch (const ScriptRanOut&) {
          return 2;  // the second save failed too, or came after a crash: still open
        }
        return 0;
      },
      [&](int) {
        const size_t keys_read = script.at_key.size();
        ASSERT_GE(keys_read, 2u);
        // The last two keys read are the space for the message and the Enter after it, so the
        // message is one before the last screen.
        const console::Screen& notice = script.at_key[keys_read - 2];
        const std::string rows = one_line(notice, 22, 25);
        EXPECT_NE(rows.find("Cannot write " + dir_ + "userbase.dat: "), std::string::npos) << rows;
        const console::Screen& back = script.at_key.back();  // the editor again
        EXPECT_EQ(back.row_text(1), pad(std::string(35, ' ') + "User 0", 80));
        // The sample's 500 plus one step of 1000: the edit survived the failed save and is drawn
        // again.
        EXPECT_EQ(text(back, 8, 1, 20), "Gold on hand: 1500  ");
      },
      true);
}

// Quit & save writes only the players that were changed: every other byte of the file, a
// part record at its end among them, stays as it was; with nothing changed nothing is written.
TEST_F(PlayerEditor, OnlyTheChangedRecordsAreWritten) {
  write_players({bob(0), bob(1), bob(2)});
  // Too short to be a record, so the editor shows three players and this text has to come back
  // untouched.
  write_file("userbase.dat", read_file("userbase.dat") + "part of a record");
  const std::string before = read_file("userbase.dat");
  // The middle record is edited, so there are unchanged bytes both before and after it.
  keys({kRight});
  select(9);
  keys({kPgUp});
  quit();
  user_cfg();
  const std::string after = read_file("userbase.dat");
  const size_t size = user_base::kSize;
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(0, size), before.substr(0, size));
  // From the third record to the end of the file, the part record included.
  EXPECT_EQ(after.substr(2 * size), before.substr(2 * size));
  EXPECT_EQ(read_players().at(1).money, bob(1).money + 1000);

  // The first run called the editor directly, without the helper that resets the row count.
  restart_rows();
  script.at_key.clear();
  // Passes calls on to the real system and records the writes. Equal contents alone could not tell
  // an untouched file from one rewritten with the same bytes.
  FaultEnv faults(posix_env());
  quit();
  {
    // The inner block ends the replacement before the file is read for comparison.
    EnvScope scope(faults);
    user_cfg();
  }
  EXPECT_TRUE(faults.writes().empty());
  EXPECT_EQ(read_file("userbase.dat"), after);
}

TEST(AddSub, Bounds) {
  // Key 73 is Page Up and 81 is Page Down; 13 and 80 are other keys and must return the number as
  // it came.
  EXPECT_EQ(add_sub_long(500, 1000, 73), 1500);
  // 1,999,800 + 500 would be 2,000,300, so the result is cut to the top.
  EXPECT_EQ(add_sub_long(500, 1999800, 73), 2000000);
  EXPECT_EQ(add_sub_long(500, 400, 81), 0);
  EXPECT_EQ(add_sub_long(500, 400, 13), 400);
  EXPECT_EQ(add_sub_long(500, 2500000, 73), 2500000);  // above the top it only comes down
  EXPECT_EQ(add_sub_long(500, 2500000, 81), 2499500);
  EXPECT_EQ(add_sub_float(500.0f, 2500000.0f, 73), 2500000.0f);
  EXPECT_EQ(add_sub_float(500.0f, 2500000.0f, 81), 2499500.0f);
  // A quarter is exact in binary, so the float results can be compared for equality.
  EXPECT_EQ(add_sub_float(500.0f, 10.25f, 73), 510.25f);
  EXPECT_EQ(add_sub_float(500.0f, 1999999.0f, 73), 2000000.0f);
  EXPECT_EQ(add_sub_float(500.0f, 10.25f, 81), 0.0f);
  EXPECT_EQ(add_sub_float(500.0f, 10.25f, 80), 10.25f);
}

}  // namespace
}  // namespace cfg
