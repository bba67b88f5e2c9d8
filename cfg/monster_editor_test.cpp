// The monster editor: its screen, the counters, the level file it reads and writes.
#include "cfg/monster_editor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cfg/cfg_testing.h"
#include "cfg/state.h"
#include "records/field.h"
#include "records/game_lock.h"
#include "records/node_slots.h"
#include "records/record_file.h"

namespace cfg {
namespace {

class MonsterEditor : public CfgTest {
 public:
  void SetUp() override {
    CfgTest::SetUp();
    rows_ = 7;
    state.conf = sample();
    state.level_ = 3;
  }
  static constexpr int kInsert = console::key::Ins;
  std::vector<monster> edit(const std::string& file = "level_03.dat") {
    mon_cfg();
    restart_rows();
    return read_monsters(file);
  }
};

TEST_F(MonsterEditor, ScreenCellByCell) {
  write_monsters("level_03.dat", monsters(3, 12));
  keys({kRight});
  quit();
  edit();
  const console::Screen& s = at_key(1);  // monster 1
  EXPECT_EQ(s.row_text(1), pad(" level_03.dat                   m3.1", 80));
  EXPECT_TRUE(attrs(s, 1, 1, 80, 0x1F));
  const std::string rows[] = {"Monster's description      : beast 3.1 ",
                              "Prefix before description  : a ",
                              "Monster's weapon           : claw 3.1 ",
                              "Monster's hit points       : 30 ",
                              "Monster's def strength     : 3 ",
                              "Monster's off strength     : 3",
                              "Quit and save              "};
  for (int k = 1; k <= 7; ++k) {
    SCOPED_TRACE("row " + std::to_string(k));
    EXPECT_EQ(s.row_text(k + 3), pad(rows[k - 1], 80));
    EXPECT_TRUE(attrs(s, k + 3, 1, k == 7 ? 27 : 26, k == 1 ? 0x7E : 0x1E));
    if (k < 7) {
      EXPECT_TRUE(attrs(s, k + 3, 28, 75, 0x1F));
    }
  }
  EXPECT_EQ(s.row_text(23),
            "Use up-dn arrows to select. Use right-left arrows to change monsters.           ");
  EXPECT_TRUE(attrs(s, 23, 1, 80, 0x70));
  EXPECT_EQ(s.row_text(24), pad("Press Enter to change monster description", 80));
  EXPECT_TRUE(attrs(s, 24, 1, 80, 0x74));
  const std::string help[] = {"Press Enter to change monster description",
                              "Press Enter to change the prefix before monsters description",
                              "Press Enter to change the monsters weapon",
                              "Enter toggels",
                              "Enter toggels",
                              "Enter toggels",
                              "Quit and save changes to data base file"};
  for (int k = 2; k <= 7; ++k) EXPECT_EQ(at_key(k).row_text(24), pad(help[k - 1], 80)) << k;
  EXPECT_TRUE(attrs(at_key(7), 10, 1, 27, 0x7E));  // "Quit and save"
}

TEST_F(MonsterEditor, HitPointsAndStrengthsAreStepsOfTheLevel) {
  write_monsters("level_03.dat", monsters(3, 12));
  select(4);
  keys({kEnter});  // 30: the first Enter on level 3
  repeat(kEnter, 5);
  keys({kEnter});  // 60, then 10 again: 30
  select(5);
  repeat(kEnter, 6);  // 1 to 6: 18
  select(6);
  repeat(kEnter, 7);  // 1 to 6 and 1: 3
  quit();
  const std::vector<monster> got = edit();
  EXPECT_EQ(text(at_key(4), 7, 28, 33), ": 30  ");
  EXPECT_EQ(text(at_key(9), 7, 28, 33), ": 180 ");
  EXPECT_EQ(got.at(0).mhitpt, 30);
  EXPECT_EQ(got.at(0).mdefence, 18);
  EXPECT_EQ(got.at(0).mstrenth, 3);
}

TEST_F(MonsterEditor, TheCountersServeEveryMonster) {
  write_monsters("level_03.dat", monsters(3, 12));
  select(4);
  keys({kEnter, kRight, kEnter});  // monster 0: 10, monster 1: 20
  quit();
  const std::vector<monster> got = edit();
  EXPECT_EQ(got.at(0).mhitpt, 30);
  EXPECT_EQ(got.at(1).mhitpt, 60);
}

TEST_F(MonsterEditor, PrefixRunsAThenTheThenNone) {
  write_monsters("level_03.dat", monsters(3, 12));
  select(2);
  keys({kEnter, kEnter, kEnter});
  quit();
  const std::vector<monster> got = edit();
  EXPECT_EQ(text(at_key(2), 5, 28, 32), ": a  ");
  EXPECT_EQ(text(at_key(3), 5, 28, 32), ": the");
  EXPECT_EQ(text(at_key(4), 5, 28, 32), ":    ");
  EXPECT_EQ(field_text(got.at(0).pre), "");
}

TEST_F(MonsterEditor, MonstersStayWithinZeroToEleven) {
  write_monsters("level_03.dat", monsters(3, 12));
  keys({kLeft});       // stays 0
  repeat(kRight, 13);  // 11 at most
  keys({kEnter});
  type("Last one");
  keys({kEnter});
  quit();
  const std::vector<monster> got = edit();
  EXPECT_EQ(text(at_key(1), 1, 33, 41), "m3.0     ");
  EXPECT_EQ(text(at_key(14), 1, 33, 42), "m3.11     ");
  EXPECT_EQ(field_text(got.at(11).mdes), "Last one");
  EXPECT_EQ(field_text(got.at(10).mdes), "beast 3.10");
}

TEST_F(MonsterEditor, ALevelWithoutAFileIsWrittenAsTwelveRecords) {
  select(3);
  keys({kEnter});
  type(std::string(40, 'w'));  // 34 fit
  keys({kEnter});
  quit();
  const std::vector<monster> got = edit();
  ASSERT_EQ(got.size(), 12u);
  EXPECT_EQ(field_text(got[0].mweapon), std::string(34, 'w'));
  EXPECT_EQ(at_key(4).row_text(22), pad("Enter monster's weapon", 80));
  for (int i = 1; i < 12; ++i) {
    EXPECT_EQ(field_text(got[i].mdes), "") << i;
    EXPECT_EQ(got[i].mhitpt, 0) << i;
  }
}

TEST_F(MonsterEditor, OnlyTheMonstersOfTheFileAreShownAndWritten) {
  // Level 2 fills the table first; level 3 has five monsters.
  write_monsters("level_02.dat", monsters(2, 12));
  write_monsters("level_03.dat", monsters(3, 5));
  state.level_ = 2;
  quit();
  edit("level_02.dat");
  state.level_ = 3;
  quit();
  EXPECT_EQ(edit().size(), 5u);
  // The right arrow stops at the fifth monster; editing it writes no blank after it.
  repeat(kRight, 7);
  keys({kEnter});
  type("Fifth");
  keys({kEnter});
  quit();
  const std::vector<monster> got = edit();
  // Keys 0 to 13 were the two runs before.
  EXPECT_EQ(text(at_key(18), 1, 33, 40), "m3.4    ");
  EXPECT_EQ(text(at_key(21), 1, 33, 40), "m3.4    ");
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(field_text(got[3].mdes), "beast 3.3");
  EXPECT_EQ(field_text(got[4].mdes), "Fifth");
  EXPECT_EQ(field_text(got[4].mname), "m3.4");
}

// Looking at every monster and every row, and editing one, leaves the others' bytes and
// every label as the file had them.
TEST_F(MonsterEditor, PagingChangesNothingAndAnEditOnlyItsMonster) {
  std::vector<monster> ms = monsters(3, 6);
  copy_field(ms[0].mname, "boar");
  write_monsters("level_03.dat", ms);
  const std::string before = read_file("level_03.dat");
  repeat(kRight, 8);
  repeat(kLeft, 8);
  for (int k = 2; k <= 7; ++k) select(k);
  select(7);
  quit();
  edit();
  EXPECT_EQ(text(at_key(0), 1, 33, 40), "boar    ");
  EXPECT_EQ(read_file("level_03.dat"), before);
  keys({kRight, kRight});
  select(4);
  keys({kEnter});
  quit();
  const std::vector<monster> got = edit();
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got[2].mhitpt, 30);
  EXPECT_EQ(field_text(got[2].mname), "m3.2");
  const std::string after = read_file("level_03.dat");
  const size_t at = 2 * monster::kSize;
  EXPECT_EQ(after.substr(0, at), before.substr(0, at));
  EXPECT_EQ(after.substr(at + monster::kSize), before.substr(at + monster::kSize));
}

// Insert adds a blank monster after the last one, labelled like the editor's new ones,
// and shows it; row 25 says how many monsters the level has while there are fewer than 12.
TEST_F(MonsterEditor, InsertAddsAMonsterAfterTheLast) {
  write_monsters("level_03.dat", monsters(3, 11));
  keys({kInsert});  // monster 11, the twelfth
  keys({kEnter});
  type("Twelfth");
  keys({kEnter, kInsert});  // a level holds twelve: no more
  quit();
  const std::vector<monster> got = edit();
  EXPECT_EQ(at_key(0).row_text(25),
            pad("This level has 11 monsters; Insert adds a new one after the last.", 80));
  EXPECT_TRUE(attrs(at_key(0), 25, 1, 80, 0x70));
  EXPECT_EQ(text(at_key(1), 1, 33, 42), "monster 11");
  EXPECT_EQ(at_key(1).row_text(25), std::string(80, ' '));
  EXPECT_TRUE(attrs(at_key(1), 25, 1, 80, 0x1F));
  EXPECT_EQ(text(at_key(1), 4, 28, 30), ":  ");
  EXPECT_EQ(text(at_key(4), 1, 33, 42), "monster 11");
  ASSERT_EQ(got.size(), 12u);
  EXPECT_EQ(field_text(got[11].mdes), "Twelfth");
  EXPECT_EQ(field_text(got[11].mname), "monster 11");
  EXPECT_EQ(field_text(got[10].mname), "m3.10");
}

// An empty level file has no monster to edit until Insert adds one.
TEST_F(MonsterEditor, AnEmptyFileGetsMonstersOnlyByInsert) {
  write_file("level_03.dat", "");
  select(4);
  keys({kEnter});
  quit();
  EXPECT_EQ(edit().size(), 0u);
  EXPECT_EQ(at_key(0).row_text(25),
            pad("This level has 0 monsters; Insert adds a new one after the last.", 80));
  select(4);
  keys({kInsert, kEnter});
  quit();
  const std::vector<monster> got = edit();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].mhitpt, 30);
  EXPECT_EQ(field_text(got[0].mname), "monster 0");
}

// A partial record after the last monster goes back after them as it was, also when an
// edit of a slot past the old end makes the level longer.
TEST_F(MonsterEditor, TheBytesAfterTheLastWholeRecordAreKept) {
  const std::string tail(50, 't');
  write_monsters("level_03.dat", monsters(3, 5));
  write_file("level_03.dat", read_file("level_03.dat") + tail);
  quit();
  EXPECT_EQ(edit().size(), 5u);
  EXPECT_EQ(read_file("level_03.dat").size(), 5 * monster::kSize + tail.size());
  EXPECT_EQ(read_file("level_03.dat").substr(5 * monster::kSize), tail);
  keys({kInsert, kEnter});  // a sixth monster, after the file's five
  type("Sixth");
  keys({kEnter});
  quit();
  const std::vector<monster> got = edit();
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(field_text(got[5].mdes), "Sixth");
  EXPECT_EQ(read_file("level_03.dat").substr(6 * monster::kSize), tail);
}

TEST_F(MonsterEditor, DescriptionEntry) {
  write_monsters("level_03.dat", monsters(3, 12));
  keys({kEnter});
  type(std::string(45, 'd'));
  keys({kEnter, kEnter, kEnter});  // the second entry is empty: kept
  quit();
  const std::vector<monster> got = edit();
  EXPECT_EQ(field_text(got.at(0).mdes), std::string(39, 'd'));
  const console::Screen& s = at_key(1);
  EXPECT_EQ(s.row_text(22), pad("Enter monster's description", 80));
  EXPECT_TRUE(s.cursor_visible);
  EXPECT_EQ(s.cursor_row, 24);
  EXPECT_EQ(s.cursor_col, 11);
}

TEST_F(MonsterEditor, MoreThanTwelveRecordsAreRefusedAndKept) {
  write_monsters("level_03.dat", monsters(3, 13));
  const std::string before = read_file("level_03.dat");
  keys({' '});
  mon_cfg();
  EXPECT_EQ(at_key(0).row_text(24).substr(0, dir_.size() + 33),
            dir_ + "level_03.dat holds 13 monsters; a");
  EXPECT_EQ(read_file("level_03.dat"), before);
}

TEST_F(MonsterEditor, AFileThatCannotBeReadIsNotTakenForANewOne) {
  ASSERT_EQ(mkdir((dir_ + "level_03.dat").c_str(), 0755), 0);
  keys({' '});
  mon_cfg();
  EXPECT_EQ(at_key(0).row_text(24).substr(0, dir_.size() + 40),
            "Cannot read " + dir_ + "level_03.dat: Is a directory");
  EXPECT_EQ(script.at_key.size(), 1u);  // the editor did not open
}

TEST_F(MonsterEditor, AFileFoundWhateverTheCaseIsRewrittenInPlace) {
  write_monsters("LEVEL_03.DAT", monsters(3, 12));
  keys({kEnter});
  type("Renamed");
  keys({kEnter});
  quit();
  const std::vector<monster> got = edit("LEVEL_03.DAT");
  EXPECT_EQ(field_text(got.at(0).mdes), "Renamed");
  EXPECT_FALSE(exists("level_03.dat"));
}

TEST_F(MonsterEditor, NotWhileZorvIsRunning) {
  GameLock zorv;
  ASSERT_TRUE(zorv.try_acquire(dir_));
  keys({' '});
  mon_cfg();
  EXPECT_EQ(at_key(0).row_text(24),
            pad("Zorv is running in this game directory. Edit again when it has ended.", 80));
  EXPECT_FALSE(exists("level_03.dat"));
}

// A node that plays beside others holds its slot, not the lock: the editor says who is on.
TEST_F(MonsterEditor, NotWhileNodesArePlaying) {
  write_monsters("level_03.dat", monsters(3, 12));
  const std::string before = read_file("level_03.dat");
  NodeNote on;
  on.node = 4, on.at_once = 8, on.pid = getpid(), on.alias = "~!Dora", on.place = "Hills";
  NodeSlot slot;
  int error = 0;
  ASSERT_TRUE(slot.claim(dir_, 8, on, error)) << error;
  keys({' '});
  mon_cfg();
  EXPECT_EQ(prose(at_key(0), 24, 25),
            "A caller is playing in this game directory: Dora on node 4 (Hills). Edit again when "
            "nobody plays.");
  EXPECT_EQ(read_file("level_03.dat"), before);
  GameLock after;
  EXPECT_TRUE(after.try_acquire(dir_)) << "the refused editor keeps the lock";
}

TEST_F(MonsterEditor, AFailedWriteIsToldAndTheEditsStayForTheNextSave) {
  write_monsters("level_03.dat", monsters(3, 12));
  const std::string before = read_file("level_03.dat");
  select(4);
  keys({kEnter});
  quit();
  keys({' '});
  bool still_open = false;
  with_file_size_limit(500, [&] {
    try {
      mon_cfg();
    } catch (const ScriptRanOut&) {
      still_open = true;
    }
  });
  EXPECT_TRUE(still_open);
  // The notice breaks between words: its rows, read as one line, hold the message.
  const std::string rows = one_line(script.at_key.back(), 22, 25);
  EXPECT_NE(rows.find("Cannot write " + dir_ + "level_03.dat: "), std::string::npos) << rows;
  EXPECT_NE(rows.find("File too large. It keeps what it held; your changes stay to save again."),
            std::string::npos)
      << rows;
  EXPECT_EQ(read_file("level_03.dat"), before);
  EXPECT_EQ(state.mon[0].mhitpt, 30);
}

// The save under every fault and crash point: a failure is told and keeps the old file, and
// the editor stays open with the edits, which the next save writes; a crash leaves the old
// file or the new one, whole.
TEST_F(MonsterEditor, EveryFaultOfTheSaveKeepsAWholeFileAndIsTold) {
  each_fault_of_the_save(
      "level_03.dat",
      [&] {
        write_monsters("level_03.dat", monsters(3, 12));
        select(4);
        keys({kEnter, kEnter});  // hit points 60: the file changes
        quit();
        keys({' ', kEnter});  // the failure told, then Quit and save once more
      },
      [&] {
        try {
          mon_cfg();
        } catch (const ScriptRanOut&) {
          return 2;  // the second save failed too, or came after a crash: still open
        }
        return 0;
      },
      [&](int) {
        const size_t keys_read = script.at_key.size();
        ASSERT_GE(keys_read, 2u);
        // The reason names the temporary too, so the message may take two rows.
        const std::string rows = one_line(script.at_key[keys_read - 2], 22, 25);
        EXPECT_NE(rows.find("Cannot write " + dir_ + "level_03.dat: "), std::string::npos) << rows;
        EXPECT_EQ(text(script.at_key.back(), 7, 28, 33), ": 60  ");  // the edit kept
      },
      true);
}

TEST_F(MonsterEditor, FileNamesOfTheLevels) {
  for (int level : {1, 9, 10, 12}) {
    state.level_ = level;
    Read_dat();
    EXPECT_EQ(state.filename_, level < 10 ? "level_0" + std::to_string(level) + ".dat"
                                          : "level_" + std::to_string(level) + ".dat");
  }
}

}  // namespace
}  // namespace cfg
