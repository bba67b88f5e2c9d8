// The real program under several callers at once: two callers playing together, one node
// killed by SIGKILL.
#include <signal.h>
#include <sys/stat.h>

#include "game/testing/session.h"
#include "game/testing/zorv_process.h"
#include "records/field.h"
#include "records/node_slots.h"

namespace {

class NodeRun : public Session {
 public:
  void SetUp() override {
    Session::SetUp();
    write_door_cfg("PLAYERS_AT_ONCE=8");
    user_base ann = make_player("Ann Smith", "~!Ann", 0);
    ann.date = 0;  // last seen on another day: the visit resets his day
    ann.fights = 0;
    ann.days_off = 3;
    user_base cid = make_player("Cid Jones", "~!Cid", 1);
    cid.date = static_cast<int16_t>(real_today());
    write_players({ann, cid});
  }
  // A second node: its own drop file in node2/, the same game directory.
  void second_node_for(const std::string& name) {
    ASSERT_EQ(::mkdir((dir_ + "node2").c_str(), 0755), 0);
    const std::string game_drop = read_file("DOOR.SYS");
    write_door_sys(name);
    write_file("node2/DOOR.SYS", read_file("DOOR.SYS"));
    write_file("DOOR.SYS", game_drop);
    write_file("door2.cfg",
               "GAP\n" + dir_ + "node2/\nTest Board\nThe Sysop\n0\nPLAYERS_AT_ONCE=8\n");
  }
  static std::unique_ptr<ZorvProcess> to_opening_menu(const std::string& dir,
                                                      const std::string& cfg = "door.cfg") {
    auto z = std::make_unique<ZorvProcess>(dir, std::vector<std::string>{cfg});
    EXPECT_TRUE(z->answer_ansi());
    z->send(" ");
    EXPECT_TRUE(z->wait_for(kMenuPrompt)) << z->output();
    return z;
  }
};

TEST_F(NodeRun, TwoCallersPlayAtOnceAndSeeEachOther) {
  second_node_for("Cid Jones");
  auto ann = to_opening_menu(dir_);
  auto cid = to_opening_menu(dir_, "door2.cfg");
  EXPECT_NE(cid->output().find("Playing now:"), std::string::npos);
  EXPECT_NE(cid->output().find("on node 1, at the opening menu"), std::string::npos)
      << cid->output();
  // The same caller on a third copy is turned away.
  ZorvProcess again(dir_);
  EXPECT_EQ(again.wait_exit(), 0);
  EXPECT_NE(again.output().find("You are already playing on node 1"), std::string::npos)
      << again.output();
  ann->send("q");
  cid->send("q");
  EXPECT_EQ(ann->wait_exit(), 0);
  EXPECT_EQ(cid->wait_exit(), 0);
  EXPECT_EQ(players().at(0).date, real_today());
  EXPECT_EQ(players().at(1).date, real_today());
  EXPECT_TRUE(nodes_on(dir_).empty());
}

// A node killed at the village's menu: what its caller did up to that menu is in the file,
// its slot is free, and the same caller plays again at once.
TEST_F(NodeRun, ANodeKilledAtAMenuKeepsWhatItsCallerDidAndLeavesNoGhost) {
  auto z = to_opening_menu(dir_);
  z->send("p");
  // Each menu saves its caller before it is drawn.
  ASSERT_TRUE(z->wait_for("village square")) << z->output();
  z->signal(SIGKILL);
  z->wait_exit();
  z.reset();
  const user_base ann = players().at(0);
  EXPECT_EQ(ann.days_off, 0);  // the day's reset, saved at the first menu
  EXPECT_EQ(ann.fights, conf.fights_max);
  EXPECT_EQ(players().size(), 2u);
  EXPECT_TRUE(nodes_on(dir_).empty());
  auto next = to_opening_menu(dir_);
  EXPECT_EQ(next->output().find("already playing"), std::string::npos);
  next->send("q");
  EXPECT_EQ(next->wait_exit(), 0);
}

}  // namespace
