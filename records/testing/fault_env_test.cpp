// The FaultEnv itself: the writes it names, each fault as write_file_atomic and
// append_text_file meet it, and the two crash models.
#include "records/testing/fault_env.h"

#include <gtest/gtest.h>

#include "records/record_file.h"
#include "records/testing/mem_env.h"
#include "records/text_file.h"

namespace {

class FaultEnvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mem_.add_directory("/game");
    mem_.put("/game/userbase.dat", "old players");
    mem_.put("/game/zorvmess.txt", "old mail\r\n");
  }
  std::string file(const std::string& name) const {
    return mem_.get("/game/" + name).value_or("-");
  }
  // The rewrite and the append of a visit in small: true when each was done.
  std::pair<bool, bool> visit(std::string* err = nullptr) {
    EnvScope scope(faults_);
    const bool rewritten = write_file_atomic("/game/userbase.dat", "new players", err);
    const bool appended = append_text_file("/game/zorvmess.txt", "new mail\n");
    return {rewritten, appended};
  }
  size_t file_count() const { return mem_.files().size(); }

  MemEnv mem_;
  FaultEnv faults_{mem_};
};

TEST_F(FaultEnvTest, EveryWriteIsNamedAndCounted) {
  EXPECT_EQ(visit(), std::make_pair(true, true));
  ASSERT_EQ(faults_.writes().size(), 2u);
  EXPECT_EQ(faults_.writes()[0].kind, WriteRecord::kRewrite);
  EXPECT_EQ(faults_.writes()[0].path, "/game/userbase.dat");
  EXPECT_EQ(faults_.writes()[0].first_byte, 0);
  EXPECT_EQ(faults_.writes()[0].bytes, 11u);
  EXPECT_EQ(faults_.writes()[1].kind, WriteRecord::kAppend);
  EXPECT_EQ(faults_.writes()[1].path, "/game/zorvmess.txt");
  EXPECT_EQ(faults_.writes()[1].first_byte, 11);
  EXPECT_EQ(faults_.writes()[1].bytes, 10u);
  EXPECT_EQ(faults_.bytes_written(), 21);
  EXPECT_EQ(file("userbase.dat"), "new players");
  EXPECT_EQ(file("zorvmess.txt"), "old mail\r\nnew mail\r\n");
}

// Each fault on the rewrite: the old file stays, no temporary is left, and the error
// names the step and the system's reason; a short write is no failure at all.
TEST_F(FaultEnvTest, AFailedRewriteLeavesTheOldFileAndSaysWhy) {
  struct {
    Fault fault;
    const char* said;  // empty: the rewrite is done
  } cases[] = {
      {Fault::kShortWrite, ""},
      {Fault::kNoSpace, "cannot write /game/userbase.dat.tmp"},
      {Fault::kNoSpaceMidway, "cannot write /game/userbase.dat.tmp"},
      {Fault::kIoError, "cannot write /game/userbase.dat.tmp"},
      {Fault::kSyncFails, "cannot flush /game/userbase.dat.tmp"},
      {Fault::kRenameFails, "cannot rename /game/userbase.dat.tmp"},
      {Fault::kReadOnlyFile, "cannot rename /game/userbase.dat.tmp"},
      {Fault::kReadOnlyDirectory, "cannot create a temporary file beside /game/userbase.dat"},
  };
  const char* reasons[] = {"",
                           "No space left on device",
                           "No space left on device",
                           "Input/output error",
                           "Input/output error",
                           "Input/output error",
                           "Permission denied",
                           "Read-only file system"};
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(fault_name(c.fault));
    SetUp();
    FaultEnv faults(mem_);
    faults.fail_write(0, c.fault);
    std::string err;
    bool done;
    {
      EnvScope scope(faults);
      done = write_file_atomic("/game/userbase.dat", "new players", &err);
    }
    const std::string reason = reasons[i++];
    EXPECT_EQ(done, reason.empty());
    EXPECT_EQ(file("userbase.dat"), done ? "new players" : "old players");
    EXPECT_EQ(file_count(), 2u);  // no temporary left
    if (done) continue;
    EXPECT_EQ(err.rfind(c.said, 0), 0u) << err;
    EXPECT_TRUE(err.ends_with(": " + reason)) << err;
    EXPECT_NE(faults.writes()[0].error, 0);
  }
}

TEST_F(FaultEnvTest, AFailedAppendIsToldAndAFullDiskStaysFull) {
  faults_.fail_write(0, Fault::kNoSpace);
  EXPECT_EQ(visit(), std::make_pair(false, false));
  EXPECT_EQ(file("zorvmess.txt"), "old mail\r\n");

  SetUp();
  FaultEnv midway(mem_);
  midway.fail_write(0, Fault::kNoSpaceMidway);
  {
    EnvScope scope(midway);
    EXPECT_FALSE(append_text_file("/game/zorvmess.txt", "new mail\n"));
  }
  EXPECT_EQ(file("zorvmess.txt"), "old mail\r\nnew m");  // what a full disk leaves
  EXPECT_EQ(midway.writes()[0].error, ENOSPC);

  SetUp();
  FaultEnv read_only(mem_);
  read_only.fail_write(1, Fault::kReadOnlyFile);
  {
    EnvScope scope(read_only);
    EXPECT_TRUE(write_file_atomic("/game/userbase.dat", "new players"));
    EXPECT_FALSE(append_text_file("/game/zorvmess.txt", "new mail\n"));
    EXPECT_FALSE(append_text_file("/game/zorvmess.txt", "more mail\n"));  // it stays so
  }
  EXPECT_EQ(file("zorvmess.txt"), "old mail\r\n");
  EXPECT_EQ(read_only.writes()[2].error, EACCES);
}

// A kill lands what was written before it and nothing after; the program is told nothing.
TEST_F(FaultEnvTest, AKillMidwayLeavesTheTemporaryHalfWrittenAndTheOldFile) {
  faults_.crash_after_bytes(5, Crash::kProcessKill);
  EXPECT_EQ(visit(), std::make_pair(true, true));
  EXPECT_TRUE(faults_.crashed());
  EXPECT_EQ(file("userbase.dat"), "old players");
  EXPECT_EQ(file("zorvmess.txt"), "old mail\r\n");
  EXPECT_EQ(file("userbase.dat.tmp000000"), "new p");
  EXPECT_EQ(faults_.bytes_written(), 5);
}

TEST_F(FaultEnvTest, AKillAfterTheRenameLeavesTheNewFile) {
  faults_.crash_after_rename(0, Crash::kProcessKill);
  visit();
  EXPECT_EQ(file("userbase.dat"), "new players");
  EXPECT_EQ(file("zorvmess.txt"), "old mail\r\n");
  EXPECT_EQ(file_count(), 2u);
}

// A power loss undoes what no flush made durable: the temporary, a rename whose directory
// was not flushed, an append.
TEST_F(FaultEnvTest, APowerLossUndoesWhatWasNotFlushed) {
  faults_.crash_after_rename(0, Crash::kPowerLoss);
  visit();
  EXPECT_EQ(file("userbase.dat"), "old players");
  EXPECT_EQ(file_count(), 2u);

  SetUp();
  FaultEnv after_flush(mem_);
  after_flush.crash_after_bytes(11 + 3, Crash::kPowerLoss);  // in the append
  {
    EnvScope scope(after_flush);
    write_file_atomic("/game/userbase.dat", "new players");
    append_text_file("/game/zorvmess.txt", "new mail\n");
  }
  EXPECT_EQ(file("userbase.dat"), "new players");  // flushed with its directory
  EXPECT_EQ(file("zorvmess.txt"), "old mail\r\n");
}

// Inside a DirectorySyncBatch the renames wait for one flush at its end: a power loss
// before it takes both back, each file whole.
TEST_F(FaultEnvTest, APowerLossInsideABatchTakesEveryRenameBack) {
  faults_.crash_after_rename(1, Crash::kPowerLoss);
  {
    EnvScope scope(faults_);
    DirectorySyncBatch batch;
    write_file_atomic("/game/userbase.dat", "new players");
    write_file_atomic("/game/dstats.dat", "new stats");
  }
  EXPECT_EQ(file("userbase.dat"), "old players");
  EXPECT_EQ(file("dstats.dat"), "-");
  EXPECT_EQ(file_count(), 2u);

  SetUp();
  FaultEnv flushed(mem_);
  {
    EnvScope scope(flushed);
    {
      DirectorySyncBatch batch;
      write_file_atomic("/game/userbase.dat", "new players");
      write_file_atomic("/game/dstats.dat", "new stats");
    }
    flushed.crash_after_bytes(flushed.bytes_written(), Crash::kPowerLoss);
    append_text_file("/game/zorvmess.txt", "lost\n");
  }
  EXPECT_TRUE(flushed.crashed());
  EXPECT_EQ(file("userbase.dat"), "new players");
  EXPECT_EQ(file("dstats.dat"), "new stats");
}

TEST_F(FaultEnvTest, ACrashBeforeTheFirstByteChangesNothing) {
  const auto before = mem_.files();
  for (Crash model : {Crash::kProcessKill, Crash::kPowerLoss}) {
    SCOPED_TRACE(crash_name(model));
    FaultEnv faults(mem_);
    faults.crash_after_bytes(0, model);
    {
      EnvScope scope(faults);
      EXPECT_TRUE(write_file_atomic("/game/userbase.dat", "new players"));
    }
    EXPECT_EQ(mem_.files(), before);
  }
}

}  // namespace
