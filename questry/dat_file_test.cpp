// Loading and saving questry.dat.
#include <sys/stat.h>

#include <functional>
#include <map>
#include <regex>
#include <sstream>

#include "questry/questry_testing.h"
#include "records/posix_env.h"
#include "records/testing/fault_env.h"

namespace {

using DatFile = QuestryTest;

constexpr size_t kRecord = gameitem::kSize;
// Quit and save is chosen with Up (from the first option) and Enter: the key code 3 is
// Ctrl-C, which saves nothing.

TEST_F(DatFile, AMissingFileIsNamedAndNothingIsCreated) {
  const Outcome o = run();
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.message, "cant find questry.dat make sure you copied your questry.dat to this dir");
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/questry.dat"));
}

TEST_F(DatFile, AFileThatCannotBeOpenedIsNamedWithTheReason) {
  std::filesystem::create_directory(dir_ + "/questry.dat");
  const Outcome o = run();
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.message, "cannot open questry.dat: Is a directory");
}

// A questry.dat the sysop made read-only (no write bit for anyone, which holds for root
// too) is refused at the start, as one he may not open for writing is, and kept.
TEST_F(DatFile, AReadOnlyFileIsRefusedAtTheStartAndKept) {
  const std::string content = random_bytes(2 * kRecord);
  write_questry_bytes(content);
  ASSERT_EQ(::chmod((dir_ + "/questry.dat").c_str(), 0444), 0);
  keys({kUp, kEnter});  // Quit and save, should the editor open
  const Outcome o = run();
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.message, "cannot open questry.dat: Permission denied");
  EXPECT_EQ(questry_bytes(), content);
  struct stat st;
  ASSERT_EQ(::stat((dir_ + "/questry.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
}

// The table has 50 slots: a larger file is refused whole, before a byte is read into it.
TEST_F(DatFile, AFileOfMoreThanFiftyRecordsIsRefusedBeforeReading) {
  for (size_t bytes : {51 * kRecord, 50 * kRecord + 1, 60 * kRecord}) {
    SCOPED_TRACE(bytes);
    const std::string content = random_bytes(bytes);
    write_questry_bytes(content);
    keys({kUp, kEnter});
    const Outcome o = run();
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.message, "questry.dat is too large: " + std::to_string(bytes) +
                             " bytes, more than 50 records of 1167 bytes. questry edits at most 50 "
                             "records; the file was left as it was.");
    EXPECT_TRUE(q.game.empty());
    EXPECT_EQ(questry_bytes(), content);
    keyboard_.keys.clear();
  }
}

// game_cnt counts every read, the last one that finds nothing too.
TEST_F(DatFile, TheCountIsOneMoreThanTheRecordsRead) {
  struct {
    size_t bytes;
    int game_cnt;
  } cases[] = {
      {0, 1},
      {kRecord, 2},
      {10 * kRecord, 11},
      {10 * kRecord + 100, 11},
      {49 * kRecord, 50},
      {50 * kRecord, 51},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    write_questry_bytes(random_bytes(c.bytes));
    ASSERT_EQ(load_questry().code, 0);
    EXPECT_EQ(q.game_cnt, c.game_cnt);
    EXPECT_EQ(q.game.size(), 50u);
  }
}

TEST_F(DatFile, ASavedFileWithoutEditsIsTheFileRead) {
  for (size_t records : {49u, 50u}) {
    SCOPED_TRACE(records);
    const std::string content = random_bytes(records * kRecord, static_cast<unsigned>(records));
    write_questry_bytes(content);
    keys({kUp, kEnter});
    const Outcome o = run();
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.message, "");
    EXPECT_EQ(questry_bytes(), content);  // the 50th record is neither shown nor lost
  }
}

// Records past the end of a shorter file start empty; the file grows by the ones the index
// could reach, at most two.
TEST_F(DatFile, AShorterFileGrowsByEmptyRecords) {
  write_questry(samples(10));
  keys({kUp, kEnter});
  ASSERT_EQ(run().code, 0);
  const std::vector<gameitem> records = saved();
  ASSERT_EQ(records.size(), 12u);
  const std::string zero(kRecord, '\0');
  const std::string bytes = questry_bytes();
  EXPECT_EQ(bytes.substr(0, 10 * kRecord), encode_records(samples(10).data(), 10));
  EXPECT_EQ(bytes.substr(10 * kRecord), zero + zero);
}

// A trailing partial record fills its slot as far as it goes: its bytes are kept.
TEST_F(DatFile, ATrailingPartialRecordIsKept) {
  const std::string content = random_bytes(3 * kRecord + 100);
  write_questry_bytes(content);
  keys({kUp, kEnter});
  ASSERT_EQ(run().code, 0);
  const std::string bytes = questry_bytes();
  ASSERT_EQ(bytes.size(), 5 * kRecord);
  EXPECT_EQ(bytes.substr(0, content.size()), content);
  EXPECT_EQ(bytes.substr(content.size()), std::string(5 * kRecord - content.size(), '\0'));
}

// Quit and save goes through an atomic rewrite: no temporary is left beside the file.
TEST_F(DatFile, TheSaveLeavesOnlyTheFile) {
  write_questry(samples(49));
  keys({kUp, kEnter});
  ASSERT_EQ(run().code, 0);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir_))
    names.push_back(e.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"questry.dat"});
}

// A save that fails tells the sysop, keeps his edits in the table and returns to the menu.
TEST_F(DatFile, AFailedSaveIsReportedAndTheEditorGoesOn) {
  write_questry(samples(5));
  ASSERT_EQ(load_questry().code, 0);
  // The file's place is taken by a directory: the rename over it must fail.
  std::filesystem::remove(dir_ + "/questry.dat");
  std::filesystem::create_directory(dir_ + "/questry.dat");
  keys({kUp, kEnter});
  const Outcome o = edit_questry();
  ran_out(o);
  EXPECT_NE(text_at(10, 2).find("questry.dat could not be saved: cannot rename"), std::string::npos)
      << row(10);
  EXPECT_TRUE(std::filesystem::is_directory(dir_ + "/questry.dat"));
  EXPECT_EQ(std::filesystem::directory_iterator(dir_ + "/questry.dat"),
            std::filesystem::directory_iterator());
}

// The report of a failed save is wider than a row: it breaks between words, never inside
// one (the path in it is a word too, unless it is longer than a whole row).
TEST_F(DatFile, AFailedSaveReportBreaksBetweenWords) {
  write_questry(samples(5));
  ASSERT_EQ(load_questry().code, 0);
  std::filesystem::remove(dir_ + "/questry.dat");
  std::filesystem::create_directory(dir_ + "/questry.dat");
  keys({kUp, kEnter});
  ran_out(edit_questry());
  std::string err;
  ASSERT_FALSE(write_dat(err));
  const std::string told = "questry.dat could not be saved: " + err +
                           "\nThe file is as it was and your changes are kept. Press any key.";
  // The temporary's name differs from save to save.
  const std::regex tmp_name(R"(questry\.dat\.tmp\w+)");
  std::vector<std::string> want, shown;
  std::istringstream in_told(std::regex_replace(told, tmp_name, "TMP"));
  for (std::string w; in_told >> w;) want.push_back(w);
  std::string rows;
  for (int r = 10; r <= 14; ++r) rows += row(r) + " ";
  std::istringstream in_rows(std::regex_replace(rows, tmp_name, "TMP"));
  for (std::string w; in_rows >> w;) shown.push_back(w);
  EXPECT_EQ(shown, want) << row(10) << "\n" << row(11) << "\n" << row(12);
}

// The save under every fault of FaultEnv and every crash point of its rewrite: a failure is
// told and the file kept as it was; a crash leaves the old file or the new one, whole.
TEST_F(DatFile, EveryFaultOfTheSaveKeepsAWholeFileAndIsTold) {
  struct Save {
    Outcome outcome;
    std::string before, after, told;
    std::vector<WriteRecord> writes;
    bool crashed = false, temporary_left = false;
  };
  auto save = [&](const std::function<void(FaultEnv&)>& plan) {
    TearDown();
    keyboard_.keys.clear();
    SetUp();
    write_questry(samples(5));
    Save s;
    s.before = questry_bytes();
    EXPECT_EQ(load_questry().code, 0);
    keys({kUp, kEnter});
    FaultEnv faults(posix_env());
    plan(faults);
    {
      EnvScope scope(faults);
      s.outcome = edit_questry();
    }
    s.after = questry_bytes();
    s.told = text_at(10, 2);
    s.writes = faults.writes();
    s.crashed = faults.crashed();
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      s.temporary_left |= e.path().filename().string() != "questry.dat";
    return s;
  };
  const Save reference = save([](FaultEnv&) {});
  ASSERT_EQ(reference.outcome.code, 0);
  ASSERT_NE(reference.after, reference.before);
  ASSERT_EQ(reference.writes.size(), 1u);
  const WriteRecord& w = reference.writes[0];
  for (Fault fault :
       {Fault::kShortWrite, Fault::kNoSpace, Fault::kNoSpaceMidway, Fault::kIoError,
        Fault::kSyncFails, Fault::kRenameFails, Fault::kReadOnlyFile, Fault::kReadOnlyDirectory}) {
    SCOPED_TRACE(fault_name(fault));
    const Save s = save([&](FaultEnv& e) { e.fail_write(0, fault); });
    EXPECT_FALSE(s.temporary_left);
    if (fault == Fault::kShortWrite) {  // the rewrite writes the rest
      EXPECT_EQ(s.after, reference.after);
      EXPECT_EQ(s.outcome.code, 0);
      continue;
    }
    EXPECT_EQ(s.after, s.before);
    EXPECT_NE(s.told.find("questry.dat could not be saved: "), std::string::npos) << s.told;
    ran_out(s.outcome);  // back at the menu, the edits kept, until the script ran out
  }
  std::map<std::string, int> outcomes;
  const long size = static_cast<long>(w.bytes);
  for (Crash model : {Crash::kProcessKill, Crash::kPowerLoss}) {
    auto crash_case = [&](const std::string& what, const std::function<void(FaultEnv&)>& plan) {
      SCOPED_TRACE(std::string(crash_name(model)) + " " + what);
      const Save s = save(plan);
      EXPECT_TRUE(s.crashed);
      ++outcomes[s.after == s.before ? "old" : s.after == reference.after ? "new" : "torn"];
      if (model == Crash::kPowerLoss) {
        EXPECT_FALSE(s.temporary_left);
      }
    };
    for (long at : {1L, size / 2 | 1, size})
      crash_case("after byte " + std::to_string(at),
                 [&](FaultEnv& e) { e.crash_after_bytes(at, model); });
    crash_case("after the rename", [&](FaultEnv& e) { e.crash_after_rename(0, model); });
  }
  EXPECT_EQ(outcomes["torn"], 0);
  EXPECT_GT(outcomes["old"], 0);
  EXPECT_GT(outcomes["new"], 0);
}

}  // namespace
