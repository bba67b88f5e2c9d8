// The rewrite of a whole file (write_file_atomic) on the real file system and the one in
// memory: the new file keeps the old one's mode and group, a link stays a link with its
// target rewritten, and a file its user may not write is left as it was.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "records/env.h"
#include "records/posix_env.h"
#include "records/record_file.h"
#include "records/testing/mem_env.h"
#include "testsupport/temp_dir.h"

namespace {

constexpr unsigned kNobody = 65534;  // the user and group "nobody" / "nogroup"

enum class Kind { kPosix, kMemory };

class AtomicRewrite : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    if (GetParam() == Kind::kMemory) {
      mem_.add_directory(temp_.path());
      scope_ = std::make_unique<EnvScope>(mem_);
    }
  }
  Env& env() { return Env::current(); }
  // A file of these bytes, mode, owner and group.
  void make_file(const std::string& name, const std::string& bytes, unsigned mode,
                 unsigned gid = 0) {
    env().remove(dir_ + name);
    ASSERT_TRUE(write_file_atomic(dir_ + name, bytes));
    if (GetParam() == Kind::kMemory) return mem_.set_status(dir_ + name, mode, 0, gid);
    ASSERT_EQ(chown((dir_ + name).c_str(), 0, gid), 0);
    ASSERT_EQ(chmod((dir_ + name).c_str(), mode), 0);
  }
  void make_link(const std::string& name, const std::string& target) {
    if (GetParam() == Kind::kMemory) return mem_.add_link(dir_ + name, target);
    ASSERT_EQ(symlink(target.c_str(), (dir_ + name).c_str()), 0);
  }
  bool is_link(const std::string& name) {
    if (GetParam() == Kind::kMemory) return mem_.is_link(dir_ + name);
    struct stat st;
    return lstat((dir_ + name).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  }
  FileStatus status_of(const std::string& name) {
    FileStatus s;
    EXPECT_EQ(env().status(dir_ + name, s), 0);
    return s;
  }
  std::string read(const std::string& name) {
    std::string bytes;
    EXPECT_EQ(env().read_file(dir_ + name, bytes), 0);
    return bytes;
  }
  TempDir temp_{"rewrite"};
  std::string dir_ = temp_.prefix();
  MemEnv mem_;
  std::unique_ptr<EnvScope> scope_;
};

TEST_P(AtomicRewrite, TheNewFileKeepsTheModeAndGroupOfTheOld) {
  const struct {
    unsigned mode, gid;
  } cases[] = {{0660, kNobody}, {0600, 0}, {0664, 0}, {0640, kNobody}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    make_file("userbase.dat", "old", c.mode, c.gid);
    ASSERT_TRUE(write_file_atomic(dir_ + "userbase.dat", "new"));
    EXPECT_EQ(read("userbase.dat"), "new");
    const FileStatus s = status_of("userbase.dat");
    EXPECT_EQ(s.mode, c.mode);
    EXPECT_EQ(s.gid, c.gid);
    EXPECT_EQ(s.uid, 0u);
  }
  ASSERT_TRUE(write_file_atomic(dir_ + "new.dat", "first"));
  EXPECT_EQ(status_of("new.dat").mode, 0644u);  // a file made new is the game's usual 0644
}

TEST_P(AtomicRewrite, ThroughALinkItsTargetIsRewrittenAndTheLinkKept) {
  if (GetParam() == Kind::kPosix) {
    ASSERT_EQ(mkdir((dir_ + "shared").c_str(), 0755), 0);
  } else {
    mem_.add_directory(dir_ + "shared");
  }
  make_file("shared/zorv.cfg", "old", 0640, kNobody);
  make_link("zorv.cfg", "shared/zorv.cfg");   // relative, from the link's directory
  make_link("again.cfg", dir_ + "zorv.cfg");  // a chain, absolute
  ASSERT_TRUE(write_file_atomic(dir_ + "zorv.cfg", "new"));
  EXPECT_TRUE(is_link("zorv.cfg"));
  EXPECT_EQ(read("shared/zorv.cfg"), "new");
  ASSERT_TRUE(write_file_atomic(dir_ + "again.cfg", "newer"));
  EXPECT_TRUE(is_link("again.cfg"));
  EXPECT_TRUE(is_link("zorv.cfg"));
  EXPECT_EQ(read("shared/zorv.cfg"), "newer");
  EXPECT_EQ(status_of("shared/zorv.cfg").mode, 0640u);
  EXPECT_EQ(status_of("shared/zorv.cfg").gid, kNobody);
}

// Root may write any file, so for root a file no one has a write bit for is the
// read-only one; another user is refused what the kernel would refuse him.
TEST_P(AtomicRewrite, AFileItsUserMayNotWriteIsRefusedAndKept) {
  for (unsigned mode : {0444u, 0400u, 0555u}) {
    SCOPED_TRACE(mode);
    make_file("zorv.cfg", "old", mode);
    EXPECT_FALSE(status_of("zorv.cfg").writable);
    EXPECT_EQ(rewrite_refusal(dir_ + "zorv.cfg"), EACCES);
    std::string err;
    EXPECT_FALSE(write_file_atomic(dir_ + "zorv.cfg", "new", &err));
    EXPECT_EQ(err, "cannot write " + dir_ + "zorv.cfg: Permission denied");
    EXPECT_EQ(read("zorv.cfg"), "old");
    EXPECT_EQ(status_of("zorv.cfg").mode, mode);
    EXPECT_EQ(env().list_directory(temp_.path()).size(), 3u);  // ".", ".." and zorv.cfg
  }
  make_file("zorv.cfg", "old", 0200);  // write-only is still writable
  EXPECT_EQ(rewrite_refusal(dir_ + "zorv.cfg"), 0);
  EXPECT_EQ(rewrite_refusal(dir_ + "none.cfg"), 0);
}

INSTANTIATE_TEST_SUITE_P(Envs, AtomicRewrite, ::testing::Values(Kind::kPosix, Kind::kMemory),
                         [](const auto& info) {
                           return std::string(info.param == Kind::kPosix ? "Posix" : "Memory");
                         });

// A user other than root, in a directory he may write, meets a root-owned file he may
// not: the rename the directory would allow is not made. Run in a child that becomes
// "nobody", since the check is the kernel's own for him.
TEST(AtomicRewriteAsAnotherUser, ARootOwnedFileHeMayNotWriteIsKept) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
  TempDir temp("rewrite");
  const std::string path = temp.write("userbase.dat", "old");
  ASSERT_EQ(chmod(temp.path().c_str(), 0777), 0);
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const gid_t groups[] = {kNobody};
    if (setgroups(1, groups) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
    std::string err;
    if (write_file_atomic(path, "new", &err)) _exit(3);
    _exit(err == "cannot write " + path + ": Permission denied" ? 0 : 4);
  }
  int wstatus = 0;
  ASSERT_EQ(waitpid(child, &wstatus, 0), child);
  ASSERT_TRUE(WIFEXITED(wstatus));
  EXPECT_EQ(WEXITSTATUS(wstatus), 0) << "2: could not become nobody, 3: replaced, 4: other words";
  EXPECT_EQ(temp.read("userbase.dat"), "old");
}

}  // namespace
