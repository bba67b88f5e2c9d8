// The real zorv program over standard input and output: the hills, one monster fight to
// its end, and back to the village.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game/testing/quest_call.h"
#include "game/testing/zorv_process.h"

namespace {

class HillsRun : public Session {
 public:
  void SetUp() override {
    Session::SetUp();
    write_file("hillsmen.ans", "\x1b[0;32mTHE HILLS\r\n");
    auto u = make_player("Ann Smith", "~!Bob", 0);
    u.cloak = 1;  // the magician stays away; a drawn magician is drawn again
    u.date = static_cast<int16_t>(real_today());  // no new-day reset, which would take the cloak
    write_players({u});
    // Monsters that cannot kill a fresh player within a fight.
    std::vector<monster> weak(12, make_monster("hill goblin", 10, 1, 1));
    ASSERT_TRUE(write_records(dir_ + "level_01.dat", weak.data(), weak.size()));
  }
};

TEST_F(HillsRun, AFightToItsEndAndBackToTheVillage) {
  ZorvProcess z(dir_);
  ASSERT_TRUE(z.answer_ansi());
  z.send(" ");
  ASSERT_TRUE(z.wait_for("selection ? >"));
  z.send("p");
  ASSERT_TRUE(z.wait_for("The village square"));
  z.send("h");
  ASSERT_TRUE(z.wait_for("Press any key to continue"));
  z.send(" ");
  ASSERT_TRUE(z.wait_for("ook for jewel"));
  // The draw may bring the king's gift first; then go on again.
  bool met = false;
  for (int tries = 0; tries < 5 && !met; ++tries) {
    z.send("g");
    met = z.wait_for("se grenades", 4);
    if (met) break;
    ASSERT_NE(z.output().find("The king has sent you"), std::string::npos) << z.output();
    z.send(" ");
    ASSERT_TRUE(z.wait_for("ook for jewel"));
  }
  ASSERT_TRUE(met) << z.output();
  ASSERT_NE(z.output().find("hill goblin"), std::string::npos);
  // One attack a second, as a caller types: within a second the numbers repeat.
  bool won = false;
  for (int attacks = 0; attacks < 20 && !won; ++attacks) {
    if (attacks > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1050));
    z.send("a");
    ASSERT_TRUE(z.wait_for("Your hit points", 5)) << z.output();
    won = z.output().find("You receive") != std::string::npos;
  }
  ASSERT_TRUE(won) << z.output();
  z.send(" ");
  ASSERT_TRUE(z.wait_for("Fights 14"));
  z.send("r");
  ASSERT_TRUE(z.wait_for("The village square"));
  z.send("q ");
  EXPECT_EQ(z.wait_exit(), 0);
  const user_base u = players().at(0);
  EXPECT_EQ(u.fights, 14);
  EXPECT_EQ(u.experience, 110);
  EXPECT_EQ(u.village, 1);
}

}  // namespace
