/*
 * Checks the record, text, install-file and lock functions on real files in a temporary directory.
 * Where a test needs a starting state, it plants raw bytes with put, calls the function on a path
 * made from dir_, then looks at the bytes, the lines or the names that result. The plain TESTs
 * cover functions that work on values alone and need no directory.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "records/game_lock.h"
#include "records/install_files.h"
#include "records/record_file.h"
#include "records/text_file.h"
#include "testsupport/temp_dir.h"

namespace {

class Files : public ::testing::Test {
 protected:
  void put(const std::string& name, const std::string& bytes) { temp_.write(name, bytes); }
  TempDir temp_{"records"};
  std::string dir_ = temp_.prefix();
};

TEST_F(Files, TrailingPartialRecordIsNotARecord) {
  auto a = zero_record<user_base>(), b = a;
  a.user_num = 0, b.user_num = 1;
  user_base both[] = {a, b};
  ASSERT_TRUE(write_records(dir_ + "userbase.dat", both, 2));
  struct stat st;
  stat((dir_ + "userbase.dat").c_str(), &st);
  // Two records of 476 bytes make 952, so the 100 bytes added below are too few for a third: 1052
  // / 476 is 2, with 100 left over.
  EXPECT_EQ(st.st_size, 952);
  std::vector<user_base> got;
  ASSERT_TRUE(read_records(dir_ + "userbase.dat", got));
  EXPECT_EQ(got.size(), 2u);

  std::string bytes;
  read_whole_file(dir_ + "userbase.dat", bytes);
  put("userbase.dat", bytes + std::string(100, 'x'));
  // got still holds two records from the first read; a size of 2 again shows that the vector is
  // refilled, not added to.
  ASSERT_TRUE(read_records(dir_ + "userbase.dat", got));
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].user_num, 1);
}

TEST_F(Files, AtomicWriteReplacesAndLeavesNoTemporaryFile) {
  put("f", "old");
  ASSERT_TRUE(write_file_atomic(dir_ + "f", "new"));
  std::string bytes;
  read_whole_file(dir_ + "f", bytes);
  EXPECT_EQ(bytes, "new");
  EXPECT_EQ(match_install_files(dir_, "f.tmp*").size(), 0u);
  std::string err;
  EXPECT_FALSE(write_file_atomic(dir_ + "missing/f", "x", &err));
  EXPECT_NE(err.find("temporary"), std::string::npos);
}

TEST_F(Files, StaleTemporariesOfACrashedRewriteAreRemoved) {
  put("userbase.dat", "keep");
  put("userbase.dat.tmpAb12Cd", "torn");
  put("dstats.dat.tmpzzzzzz", "torn");
  put("notes.tmp", "keep");
  // Only the two names with six characters after .tmp count; notes.tmp has none and must stay.
  EXPECT_EQ(remove_stale_temporaries(dir_), 2);
  EXPECT_EQ(match_install_files(dir_, "*.tmp*"), (std::vector<std::string>{"notes.tmp"}));
  EXPECT_EQ(match_install_files(dir_, "userbase.dat"), (std::vector<std::string>{"userbase.dat"}));
}

TEST(DosText, LineEndsAndCtrlZ) {
  EXPECT_EQ(from_dos_text("a\r\nb\nc\x1A"
                          "junk"),
            "a\nb\nc");
  EXPECT_EQ(from_dos_text("a\rb"), "a\rb");
  EXPECT_EQ(to_dos_text("a\nb\r\n"), "a\r\nb\r\n");
  EXPECT_EQ(split_lines("x\n\ny"), (std::vector<std::string>{"x", "", "y"}));
}

// Screens are read into one buffer kept for the visit: each file must come back whole
// and alone, whatever was in the buffer before, and a file that cannot be read must
// say so.
TEST_F(Files, TextReadIntoAKeptBufferIsEachFileAlone) {
  // The largest file comes first, so bytes left behind by it would show in the short and empty
  // ones read after it.
  put("big.ans", std::string(200000, 'b') + "\r\n");
  put("small.ans",
      "a\r\nb\r\r\nc\r\x1A"
      "after the end");
  put("empty.ans", "");
  std::string buffer, why;
  ASSERT_EQ(read_text_into(dir_ + "big.ans", buffer, &why), FileRead::kRead);
  EXPECT_EQ(buffer, std::string(200000, 'b') + "\n");
  ASSERT_EQ(read_text_into(dir_ + "small.ans", buffer, &why), FileRead::kRead);
  // Only the CR right before an LF goes: b\r\r\n becomes b\r\n, and the last c\r keeps its CR
  // because Ctrl-Z, not LF, follows it.
  EXPECT_EQ(buffer, "a\nb\r\nc\r");
  ASSERT_EQ(read_text_into(dir_ + "empty.ans", buffer, &why), FileRead::kRead);
  EXPECT_EQ(buffer, "");
  EXPECT_EQ(read_text_into(dir_ + "none.ans", buffer, &why), FileRead::kMissing);
  EXPECT_EQ(read_text_into(dir_, buffer, &why), FileRead::kFailed);
  EXPECT_NE(why.find(dir_), std::string::npos);
}

// Found by the text-file fuzz target: a line ending in a CR came back from a rewrite
// without it, so a line of only a CR turned into an empty line.
TEST_F(Files, LinesEndingInACrReadTheSameAfterARewrite) {
  const std::string text = from_dos_text("a\r\r\n\r\r\nb\rc\r\n\rd\r");
  const std::vector<std::string> lines = split_lines(text);
  // from_dos_text drops one CR of a\r\r\n and split_lines the other, giving "a"; the CRs inside
  // b\rc and before d stay.
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "", "b\rc", "\rd"}));
  std::string joined;
  for (const std::string& l : lines) joined += l + "\n";
  ASSERT_TRUE(write_text_file(dir_ + "wall.txt", joined));
  std::string back;
  ASSERT_TRUE(read_text_file(dir_ + "wall.txt", back));
  EXPECT_EQ(split_lines(back), lines);
}

TEST_F(Files, InstallFilesAreFoundWhateverTheirCase) {
  put("zorvopen.ans", "x");
  put("ITEM_01.DAT", "");
  put("item_02.dat", "");
  // A ? stands for exactly one character, so item_x.dat, with one where two are asked, does not
  // match.
  put("item_x.dat", "");
  EXPECT_EQ(find_install_file(dir_, "ZORVOPEN.ANS"), dir_ + "zorvopen.ans");
  EXPECT_EQ(find_install_file(dir_, "nothing.ans"), dir_ + "nothing.ans");
  EXPECT_EQ(match_install_files(dir_, "item_??.dat"),
            (std::vector<std::string>{"ITEM_01.DAT", "item_02.dat"}));
}

TEST(LevelFiles, TwoDigitNames) {
  EXPECT_EQ(level_file_name(3), "level_03.dat");
  EXPECT_EQ(level_file_name(9), "level_09.dat");
  EXPECT_EQ(level_file_name(10), "level_10.dat");
  EXPECT_EQ(level_file_name(12), "level_12.dat");
}

TEST_F(Files, SecondLockOnTheSameDirectoryIsRefused) {
  // Both objects live in one process, so the refusal below shows that the lock belongs to the
  // object that took it.
  GameLock first, second;
  ASSERT_TRUE(first.try_acquire(dir_));
  EXPECT_FALSE(second.try_acquire(dir_));
  first.release();
  EXPECT_TRUE(second.try_acquire(dir_));
}

}  // namespace
