/*
 * Drives look_stats with scripted keys to check both answers: a confirmed choice shows the other
 * player's figures and leaves the records and the current caller unchanged, while a declined one
 * shows no status screen.
 */
#include "game/board/news_menu.h"

#include "game/testing/comms_call.h"

namespace {

using PlayerDirectory = Comms;

TEST_F(PlayerDirectory, LookingAtAnotherPlayerChangesNothing) {
  g.user[1].hitpt = 95;  // above the caller's full 30
  g.user[1].money = 1234;
  g.user_hp = 30;
  const std::vector<user_base> before = g.user;
  keys("1\ry ");
  look_stats();
  EXPECT_EQ(g.cur_user, 0);
  EXPECT_EQ(encode_records(g.user.data(), g.user.size()),
            encode_records(before.data(), before.size()));
  EXPECT_NE(seen().find("Stats for Bob"), std::string::npos);
  EXPECT_NE(seen().find("Gold on hand   : 1234"), std::string::npos);
  EXPECT_NE(seen().find("Hit points      : 95 of 30"), std::string::npos) << seen();
}

TEST_F(PlayerDirectory, NoReturnsWithoutShowingAnything) {
  // The n makes choose_player return a negative number, so look_stats returns at once.
  keys("2\rn");
  look_stats();
  EXPECT_EQ(seen().find("Stats for"), std::string::npos);
  EXPECT_NE(seen().find("\nCy is this right y/n ->"), std::string::npos);
}

}  // namespace
