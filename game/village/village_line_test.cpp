// The village's key for a line to another caller: there, and in the menu, only while
// several callers play at once.
#include "game/board/at_once_comms.h"
#include "game/board/caller_line.h"
#include "game/board/mail.h"
#include "game/village/village.h"

namespace {

class VillageLine : public AtOnceComms {
 public:
  void SetUp() override {
    AtOnceComms::SetUp();
    // Today's date keeps playgame from resetting the player, and gold on hand keeps the king's
    // gift from coming up and taking a key from the script.
    rec(0).date = static_cast<int16_t>(g.now_date);
    rec(0).money = 100;
  }
};

TEST_F(VillageLine, WithSeveralAtOnceTheVillageOffersAndSendsALine) {
  auto ann = on_node(0, 1);
  auto bob = on_node(1, 2, "the bank");
  // N, caller 1 from the list, the line itself, then Q and the key that sleeping under the tree
  // waits for.
  keys("n1\rhi bob\rq ");
  EXPECT_EQ(run(playgame), 0);
  EXPECT_NE(seen().find("(N)ote to a caller who is on now"), std::string::npos) << seen();
  EXPECT_NE(seen().find("(1) Bob on node 2, the bank"), std::string::npos);
  EXPECT_EQ(text(kMailFile), waiting_line_message("~!Bob", "~!Ann", "hi bob"));
}

TEST_F(VillageLine, OneCallerAtATimeHasNoSuchKey) {
  // Bob is still on his node here, so it is the setting that takes the key away, not the lack of
  // anyone to write to.
  td.players_at_once = 1;
  auto bob = on_node(1, 2);
  keys("n1\rq ");
  EXPECT_EQ(run(playgame), 0);
  EXPECT_EQ(seen().find("(N)ote"), std::string::npos);
  EXPECT_EQ(seen().find("Bob on node"), std::string::npos);
  EXPECT_FALSE(file_exists(kMailFile) && text(kMailFile).find("hi") != std::string::npos);
}

}  // namespace
