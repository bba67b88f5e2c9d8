// update_file on a file system in memory: the change made under the lock, the lock let go
// on every path out, the wait that gives up and says so, and under every fault of its
// rewrite the old file or the new one.
#include "records/update_file.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "records/testing/fault_env.h"
#include "records/testing/mem_env.h"

namespace {

const std::string kPath = "/game/userbase.dat", kLock = "/game/zorv.lck";

class UpdateFile : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& [path, bytes] : mem_.files()) mem_.remove(path);
    mem_.add_directory("/game");
    mem_.put(kPath, "old");
  }
  static bool to_new(std::string& bytes) {
    bytes += " and new";
    return true;
  }
  // The lock is free again: another holder can take it at once.
  bool lock_free() {
    int error = 0;
    return mem_.try_lock(kLock, error) != nullptr;
  }
  MemEnv mem_;
};

TEST_F(UpdateFile, TheChangeIsMadeUnderTheLockAndWritten) {
  EnvScope scope(mem_);
  std::string err;
  EXPECT_TRUE(update_file(
      kPath,
      [&](std::string& bytes) {
        EXPECT_TRUE(mem_.locked(kLock));
        EXPECT_EQ(bytes, "old");
        return to_new(bytes);
      },
      &err));
  EXPECT_EQ(mem_.get(kPath), "old and new");
  EXPECT_FALSE(mem_.locked(kLock));
}

TEST_F(UpdateFile, AMissingFileReadsAsNoBytesAndIsCreated) {
  EnvScope scope(mem_);
  EXPECT_TRUE(update_file("/game/dstats.dat", [](std::string& bytes) {
    EXPECT_EQ(bytes, "");
    bytes = "stats";
    return true;
  }));
  EXPECT_EQ(mem_.get("/game/dstats.dat"), "stats");
}

TEST_F(UpdateFile, NoChangeWantedWritesNothing) {
  FaultEnv faults(mem_);
  EnvScope scope(faults);
  EXPECT_TRUE(update_file(kPath, [](std::string& bytes) {
    bytes = "thrown away";
    return false;
  }));
  EXPECT_EQ(mem_.get(kPath), "old");
  EXPECT_TRUE(faults.writes().empty());
  EXPECT_TRUE(lock_free());
}

TEST_F(UpdateFile, AFileThatCannotBeReadIsLeftAndTold) {
  mem_.add_directory("/game/bull.txt");
  EnvScope scope(mem_);
  std::string err;
  bool changed = false;
  EXPECT_FALSE(update_file(
      "/game/bull.txt", [&](std::string&) { return changed = true; }, &err));
  EXPECT_FALSE(changed);
  EXPECT_EQ(err, "/game/bull.txt: Is a directory");
  EXPECT_TRUE(lock_free());
}

TEST_F(UpdateFile, AChangeThatThrowsLetsTheLockGo) {
  EnvScope scope(mem_);
  EXPECT_THROW(update_file(kPath, [](std::string&) -> bool { throw std::runtime_error("no"); }),
               std::runtime_error);
  EXPECT_EQ(mem_.get(kPath), "old");
  EXPECT_TRUE(lock_free());
}

TEST_F(UpdateFile, AWaitForABusyLockGivesUpAndSaysSo) {
  EnvScope scope(mem_);
  int error = 0;
  auto other = mem_.try_lock(kLock, error);
  ASSERT_TRUE(other);
  std::string err;
  bool changed = false;
  EXPECT_FALSE(update_file(
      kPath, [&](std::string&) { return changed = true; }, &err, 20));
  EXPECT_FALSE(changed);
  EXPECT_EQ(err, "the game lock /game/zorv.lck was not free within 20 ms");
  EXPECT_EQ(mem_.get(kPath), "old");
  EXPECT_TRUE(mem_.locked(kLock));  // still the other holder's
  other.reset();
  EXPECT_TRUE(update_file(kPath, to_new, &err, 20));
}

TEST_F(UpdateFile, ALockFileThatCannotBeMadeIsTold) {
  EnvScope scope(mem_);
  std::string err;
  EXPECT_FALSE(update_file("/nowhere/userbase.dat", to_new, &err, 20));
  EXPECT_EQ(err, "cannot open the game lock /nowhere/zorv.lck: No such file or directory");
}

// Every fault of the one rewrite and every crash point in it: the file is the old one or
// the new one, a failure is told, and the lock is free afterwards.
TEST_F(UpdateFile, UnderEveryFaultTheFileIsOldOrNewAndTheLockIsLetGo) {
  FaultEnv reference(mem_);
  {
    EnvScope scope(reference);
    ASSERT_TRUE(update_file(kPath, to_new));
  }
  ASSERT_EQ(reference.writes().size(), 1u);
  const long size = static_cast<long>(reference.writes()[0].bytes);
  int cases = 0;
  // `may_fail`: the fault is one the caller must be told of; `killed`: a process kill, which
  // may leave its temporary for the next holder of the lock to sweep.
  auto check = [&](const std::string& what, const std::function<void(FaultEnv&)>& plan,
                   bool may_fail, bool killed = false) {
    SCOPED_TRACE(what);
    SetUp();
    FaultEnv faults(mem_);
    plan(faults);
    std::string err;
    bool done;
    {
      EnvScope scope(faults);
      done = update_file(kPath, to_new, &err);
    }
    const std::string now = mem_.get(kPath).value_or("missing");
    EXPECT_TRUE(now == "old" || now == "old and new") << now;
    if (!done) {
      EXPECT_TRUE(may_fail);
      EXPECT_EQ(now, "old");
      EXPECT_FALSE(err.empty());
    }
    if (!killed) {
      EXPECT_EQ(mem_.files().size(), 2u) << "a temporary is left";  // the file and zorv.lck
    }
    EXPECT_TRUE(lock_free());
    ++cases;
  };
  for (Fault f :
       {Fault::kShortWrite, Fault::kNoSpace, Fault::kNoSpaceMidway, Fault::kIoError,
        Fault::kSyncFails, Fault::kRenameFails, Fault::kReadOnlyFile, Fault::kReadOnlyDirectory})
    check(
        fault_name(f), [f](FaultEnv& e) { e.fail_write(0, f); }, f != Fault::kShortWrite);
  for (Crash model : {Crash::kProcessKill, Crash::kPowerLoss}) {
    for (long at : {0L, 1L, size / 2, size})
      check(
          std::string(crash_name(model)) + " after " + std::to_string(at) + " bytes",
          [=](FaultEnv& e) { e.crash_after_bytes(at, model); }, false,
          model == Crash::kProcessKill);
    check(
        std::string(crash_name(model)) + " after the rename",
        [=](FaultEnv& e) { e.crash_after_rename(0, model); }, false, model == Crash::kProcessKill);
  }
  EXPECT_EQ(cases, 18);
}

}  // namespace
