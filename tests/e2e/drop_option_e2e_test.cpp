// End to end: the drop file's path on the command line, as boards that keep each node's
// drop file in a directory of its own pass it (ENiGMA's {dropFilePath}, Synchronet's %f)
// while line 2 of the door file stays the same for every node.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/e2e/caller_testing.h"
#include "tests/e2e/zorv_run.h"

namespace {

class DropOptionTest : public testing::Test {
 protected:
  void SetUp() override {
    signal(SIGPIPE, SIG_IGN);
    game.door_cfg("GAP");  // line 2 is node/, which stays empty
    game.door_sys("Cora Nodeen");
    std::filesystem::create_directories(game.path() + "drop/node3");
    std::filesystem::rename(game.node() + "DOOR.SYS", game.path() + "drop/node3/Door.Sys");
  }
  void TearDown() override {
    if (master >= 0) close(master);
  }
  GameDir game;
  int master = -1;
  std::string got;
};

// The board forks a pty for the door and names the drop file, or its directory.
TEST_F(DropOptionTest, TheCallerComesFromTheDropFileNamed) {
  for (const std::string& path : {game.path() + "drop/node3/Door.Sys", game.path() + "drop/node3",
                                  std::string("drop/node3/")}) {
    SCOPED_TRACE(path);
    std::filesystem::remove(game.path() + "userbase.dat");
    got.clear();
    auto zorv = Zorv::on_pty(game.path(), {"door.cfg", "--drop", path}, master, {"TERM=xterm"});
    answer_ansi(master, master, got);
    register_caller(master, master, got, "Tern", "\r");
    close(master);  // the caller hangs up; the player is saved
    master = -1;
    EXPECT_EQ(zorv->wait(), 0) << got;
    ASSERT_EQ(game.players().size(), 1u);
    EXPECT_EQ(game.players()[0].second, "Cora Nodeen");
  }
}

// A path that is neither a drop file nor a directory ends start-up with a message on the
// board's log, and nothing reaches the caller.
TEST_F(DropOptionTest, ABadPathIsAStartUpError) {
  struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"door.cfg", "--drop", game.path() + "drop/node4/door.sys"},
       "ERROR: --drop " + game.path() + "drop/node4/door.sys: no such file or directory!"},
      {{"door.cfg", "--drop"},
       "ERROR: --drop needs the path of the drop file or of its directory!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    int to_door[2], from_door[2], log[2];
    ASSERT_EQ(pipe2(to_door, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(from_door, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(log, O_CLOEXEC), 0);
    Zorv zorv(game.path(), c.args, {{0, to_door[0]}, {1, from_door[1]}, {2, log[1]}});
    for (int fd : {to_door[0], from_door[1], log[1]}) close(fd);
    std::string logged, caller;
    EXPECT_TRUE(read_until(log[0], logged, c.says)) << logged;
    EXPECT_EQ(zorv.wait(), 1);
    read_for(from_door[0], caller, 200);
    EXPECT_EQ(caller, "");
    for (int fd : {to_door[1], from_door[0], log[0]}) close(fd);
  }
}

// The set-up check before the first call, with a sample drop file in place of the one the
// board will write.
TEST_F(DropOptionTest, TheCheckTakesASampleDropFile) {
  std::string out;
  std::FILE* p = popen(("cd " + game.path() + " && " + zorv_binary() +
                        " --check door.cfg --drop drop/node3/Door.Sys 2>&1")
                           .c_str(),
                       "r");
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  EXPECT_EQ(WEXITSTATUS(pclose(p)), 0) << out;
  EXPECT_NE(out.find("caller \"Cora Nodeen\""), std::string::npos) << out;
  EXPECT_NE(out.find("All checks passed."), std::string::npos) << out;
}

}  // namespace
