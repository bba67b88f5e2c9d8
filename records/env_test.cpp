// The contracts of records/env.h, on the real file system and on the one in memory, and
// the free functions over an Env put in place for a scope.
#include "records/env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "records/game_lock.h"
#include "records/install_files.h"
#include "records/posix_env.h"
#include "records/record_file.h"
#include "records/testing/mem_env.h"
#include "records/text_file.h"
#include "testsupport/temp_dir.h"

namespace {

enum class Kind { kPosix, kMemory };

// Runs every TEST_P body once per Kind, on real files and on those in memory, so both Envs are
// held to the same answers.
class EnvContract : public ::testing::TestWithParam<Kind> {
 protected:
  // The cast gives both branches the type Env&; the two Envs are different classes, and the
  // conditional could not join them otherwise.
  Env& env() { return GetParam() == Kind::kPosix ? static_cast<Env&>(posix_env()) : mem_; }
  void SetUp() override {
    // TempDir makes its directory on the disk, which the memory Env knows nothing of; without
    // this, creating a file there would fail with ENOENT.
    if (GetParam() == Kind::kMemory) mem_.add_directory(temp_.path());
  }
  // Writes `bytes` at `name` as a rewrite does: temporary, write, flush, rename.
  void put(const std::string& name, const std::string& bytes) {
    // create_temporary replaces the six X's in tmp itself, so the rename below must use the
    // changed string. A failed ASSERT leaves only this helper; the calling test goes on.
    std::string tmp = dir_ + name + ".tmpXXXXXX";
    int error = 0;
    auto file = env().create_temporary(tmp, nullptr, error);
    ASSERT_TRUE(file) << error;
    ASSERT_EQ(file->write(bytes, error), static_cast<long>(bytes.size()));
    ASSERT_EQ(file->sync_and_close(), 0);
    ASSERT_EQ(env().rename(tmp, dir_ + name), 0);
  }
  std::string read(const std::string& name) {
    std::string bytes;
    // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function that
    // returns void.
    EXPECT_EQ(env().read_file(dir_ + name, bytes), 0);
    return bytes;
  }
  std::vector<std::string> names() {
    auto n = env().list_directory(dir_);
    std::sort(n.begin(), n.end());
    return n;
  }
  // Must stay declared before dir_, whose initializer calls temp_.prefix(): members are
  // initialized in the order they are declared.
  TempDir temp_{"env"};
  std::string dir_ = temp_.prefix();
  MemEnv mem_;
};

TEST_P(EnvContract, AMissingFileIsToldFromOneThatCannotBeRead) {
  std::string bytes = "kept";
  EXPECT_EQ(env().read_file(dir_ + "none", bytes), ENOENT);
  EXPECT_EQ(env().read_file(temp_.path(), bytes), EISDIR);
  EXPECT_FALSE(env().exists(dir_ + "none"));
  EXPECT_TRUE(env().exists(temp_.path()));
}

TEST_P(EnvContract, ATemporaryGetsANameOfItsOwnAndARenameReplaces) {
  put("f", "old");
  std::string a = dir_ + "f.tmpXXXXXX", b = a;
  int error = 0;
  // Both files are open at once from the same template, so the second name must step round the
  // first.
  auto first = env().create_temporary(a, nullptr, error),
       second = env().create_temporary(b, nullptr, error);
  ASSERT_TRUE(first && second);
  EXPECT_NE(a, b);
  EXPECT_EQ(a.size(), (dir_ + "f.tmpXXXXXX").size());
  EXPECT_EQ(a.find("XXXXXX"), std::string::npos);
  ASSERT_EQ(first->write("new", error), 3);
  EXPECT_EQ(first->sync_and_close(), 0);
  second->close();
  EXPECT_EQ(env().rename(a, dir_ + "f"), 0);
  EXPECT_EQ(read("f"), "new");
  EXPECT_EQ(env().rename(a, dir_ + "f"), ENOENT);
  EXPECT_EQ(env().remove(b), 0);
  EXPECT_EQ(env().remove(b), ENOENT);
  EXPECT_EQ(names(), (std::vector<std::string>{".", "..", "f"}));
}

TEST_P(EnvContract, ATemporaryInNoDirectoryIsRefused) {
  std::string tmp = dir_ + "gone/f.tmpXXXXXX";
  int error = 0;
  EXPECT_FALSE(env().create_temporary(tmp, nullptr, error));
  EXPECT_EQ(error, ENOENT);
}

TEST_P(EnvContract, AnAppendCreatesTheFileThenAddsToIt) {
  EXPECT_EQ(env().append_file(dir_ + "log", "one "), 0);
  EXPECT_EQ(env().append_file(dir_ + "log", "two"), 0);
  EXPECT_EQ(read("log"), "one two");
  EXPECT_EQ(env().append_file(dir_ + "gone/log", "x"), ENOENT);
}

TEST_P(EnvContract, ALockIsHeldByItsHolderUntilItLetsGo) {
  int error = 0;
  auto first = env().try_lock(dir_ + "zorv.lck", error);
  ASSERT_TRUE(first);
  EXPECT_TRUE(env().exists(dir_ + "zorv.lck"));
  EXPECT_FALSE(env().try_lock(dir_ + "zorv.lck", error));
  EXPECT_EQ(error, EWOULDBLOCK);
  // Cleared so that the EWOULDBLOCK checked next comes from lock_within and not from the try_lock
  // before it.
  error = 0;
  EXPECT_FALSE(env().lock_within(dir_ + "zorv.lck", 30, error));
  EXPECT_EQ(error, EWOULDBLOCK);
  first.reset();
  EXPECT_TRUE(env().try_lock(dir_ + "zorv.lck", error));
  EXPECT_FALSE(env().try_lock(dir_ + "gone/zorv.lck", error));
  EXPECT_EQ(error, ENOENT);
}

TEST_P(EnvContract, ABoundedWaitGetsTheLockOnceItsHolderLetsGo) {
  int error = 0;
  auto held = env().try_lock(dir_ + "zorv.lck", error);
  ASSERT_TRUE(held);
  // Lets go after 20 ms while the main thread waits up to 10000 ms, which leaves room for a slow
  // machine. The lambda resets held by reference, so nothing else may touch held until the join.
  std::thread holder([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    held.reset();
  });
  auto waited = env().lock_within(dir_ + "zorv.lck", 10000, error);
  // Must come before the thread and held go out of scope: destroying a thread that is still
  // joinable calls std::terminate.
  holder.join();
  EXPECT_TRUE(waited);
}

INSTANTIATE_TEST_SUITE_P(Envs, EnvContract, ::testing::Values(Kind::kPosix, Kind::kMemory),
                         [](const auto& info) {
                           return std::string(info.param == Kind::kPosix ? "Posix" : "Memory");
                         });

// The free functions use the Env of the scope, and the real one again after it.
TEST(EnvScope, TheFreeFunctionsUseTheEnvOfTheScope) {
  TempDir temp("env");
  const std::string dir = temp.prefix();
  MemEnv mem;
  mem.add_directory(dir);
  {
    EnvScope scope(mem);
    EXPECT_EQ(&Env::current(), &mem);
    ASSERT_TRUE(write_file_atomic(dir + "userbase.dat", "records"));
    ASSERT_TRUE(append_text_file(dir + "ZORVNEWS.TXT", "a line\n"));
    // Planted straight in the memory Env, as a crashed rewrite would leave it, with six characters
    // after .tmp.
    mem.put(dir + "userbase.dat.tmpAb12Cd", "torn");
    EXPECT_EQ(remove_stale_temporaries(dir), 1);
    EXPECT_EQ(find_install_file(dir, "zorvnews.txt"), dir + "ZORVNEWS.TXT");
    std::string text;
    EXPECT_EQ(read_text(dir + "ZORVNEWS.TXT", text), FileRead::kRead);
    EXPECT_EQ(text, "a line\n");
    // Declared after scope, so both locks are destroyed, and released, while mem is still the
    // current Env.
    GameLock lock, second;
    ASSERT_TRUE(lock.try_acquire(dir));
    EXPECT_TRUE(mem.locked(dir + "zorv.lck"));
    EXPECT_FALSE(second.try_acquire(dir));
    EXPECT_EQ(errno, EWOULDBLOCK);
  }
  EXPECT_EQ(&Env::current(), static_cast<Env*>(&posix_env()));
  // The stale temporary is gone, the line end became CR LF, and the lock file outlives its lock,
  // still empty because tell_holder was not called.
  EXPECT_EQ(mem.files(), (std::map<std::string, std::string>{{dir + "userbase.dat", "records"},
                                                             {dir + "ZORVNEWS.TXT", "a line\r\n"},
                                                             {dir + "zorv.lck", ""}}));
  EXPECT_EQ(posix_env().list_directory(dir).size(), 2u);  // "." and "..": nothing on disk
}

}  // namespace
