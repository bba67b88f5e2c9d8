// End to end: a caller with a screen reader (ACCESSIBLE=YES) plays on the door's standard
// input and output with the installed screens, art and all, and gets plain text only.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/e2e/caller_testing.h"
#include "tests/e2e/zorv_run.h"

namespace {

TEST(AccessibleE2e, AVisitWithTheInstalledScreensSendsNoSequenceAndNoArt) {
  signal(SIGPIPE, SIG_IGN);
  GameDir game;
  // The installed screens in place of the game directory's small ones.
  std::filesystem::copy_file(std::string(ZORV_INSTALLED_DIR) + "/ZORVOPEN.ans",
                             game.path() + "ZORVOPEN.ANS",
                             std::filesystem::copy_options::overwrite_existing);
  for (const char* name :
       {"zorv1.ans", "zorv2.ans", "zorv3.ans", "zrvintro.ans", "zorvmen1.ans", "hillsmen.ans"})
    std::filesystem::copy_file(std::string(ZORV_INSTALLED_DIR) + "/" + name, game.path() + name,
                               std::filesystem::copy_options::overwrite_existing);
  // CP437: no question about the character set after the one about ANSI.
  game.door_cfg("GAP", {"ACCESSIBLE=YES", "CHARSET=CP437"});
  game.door_sys("Ada Reader");
  int to_door[2], from_door[2];
  ASSERT_EQ(pipe2(to_door, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(from_door, O_CLOEXEC), 0);
  Zorv zorv(game.path(), {"door.cfg"}, {{0, to_door[0]}, {1, from_door[1]}});
  close(to_door[0]);
  close(from_door[1]);
  const int in = to_door[1], out = from_door[0];

  std::string got;
  ASSERT_TRUE(read_until(out, got, kQuery)) << got;
  send_all(in, "\x1b[24;80R");
  const size_t after_probe = got.size();
  ASSERT_TRUE(read_until(out, got, "Zorv, a game of knights and quests")) << got;
  register_caller(in, out, got, "Ada", "\r");
  ASSERT_NE(got.find("\n\rP - Play the game\n\r", after_probe), std::string::npos) << got;
  send_all(in, "p");
  ASSERT_TRUE(read_until(out, got, "Y - Your list of all players", 10, after_probe)) << got;
  send_all(in, "h");
  ASSERT_TRUE(read_until(out, got, "The hills", 10, after_probe)) << got;
  send_all(in, " ");
  ASSERT_TRUE(read_until(out, got, "L - Look for jewel", 10, after_probe)) << got;
  // What the hills hold is random: a fight (run home from it), a seller (no, thanks) or a
  // pause; the answers go on until the hills menu shows again.
  send_all(in, "g");
  bool back_in_the_hills = false;
  for (int step = 0; step < 10 && !back_in_the_hills; ++step) {
    const size_t fresh_from = got.size();
    read_for(out, got, 700);
    const std::string fresh = got.substr(fresh_from);
    back_in_the_hills = fresh.find("L - Look for jewel") != std::string::npos;
    if (fresh.find("A - Attack") != std::string::npos)
      send_all(in, "r");
    else if (fresh.find("Y/[N]") != std::string::npos)
      send_all(in, "n");
    else if (!back_in_the_hills)
      send_all(in, " ");
  }
  ASSERT_TRUE(back_in_the_hills) << got;
  size_t from = got.size();
  send_all(in, "r");  // back to the village
  ASSERT_TRUE(read_until(out, got, "Y - Your list of all players", 10, from)) << got;
  send_all(in, "q ");  // sleeps under a tree
  read_for(out, got, 1500);
  close(in);
  EXPECT_EQ(zorv.wait(), 0) << got;
  close(out);

  const std::string text = got.substr(after_probe);
  EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
  for (unsigned char c : text) ASSERT_FALSE(c >= 0xB0 && c <= 0xDF) << int{c} << "\n" << text;
  EXPECT_NE(text.find("\n\rThe village square\n\r"), std::string::npos) << text;
  ASSERT_EQ(game.players().size(), 1u);
  EXPECT_EQ(game.players()[0].second, "Ada Reader");
}

}  // namespace
