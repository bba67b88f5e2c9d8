// Whole visits while several callers play at once (PLAYERS_AT_ONCE=8): the start-up's
// refusals, the node registry, a registration racing another node's, the exit.
#include <gtest/gtest.h>

#include <memory>

#include "game/testing/session.h"
#include "records/field.h"
#include "records/game_lock.h"
#include "records/node_slots.h"
#include "records/posix_env.h"
#include "records/testing/fault_env.h"

namespace {

class Nodes : public Session {
 protected:
  void SetUp() override {
    Session::SetUp();
    write_door_cfg("PLAYERS_AT_ONCE=8");
  }
  void TearDown() override {
    others.clear();
    Session::TearDown();
  }
  // Another node on now, as its slot says.
  void other_node(const std::string& name, int node, const std::string& place = "in the village",
                  int at_once = 8) {
    NodeNote note;
    note.node = node;
    note.at_once = at_once;
    note.pid = 4242;
    note.since = 1;
    note.name = name;
    note.alias = "~!" + name.substr(0, name.find(' '));
    note.place = place;
    auto slot = std::make_unique<NodeSlot>();
    int error = 0;
    ASSERT_TRUE(slot->claim(dir_, 8, note, error)) << error;
    others.push_back(std::move(slot));
  }
  std::vector<std::unique_ptr<NodeSlot>> others;
};

TEST_F(Nodes, CallersAreTurnedAwayWithoutAnythingWritten) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int>> on;  // board name, PLAYERS_AT_ONCE
    std::vector<std::string> told;
    const char* sysop_line;
  };
  const Case cases[] = {
      {"full",
       {{"Pat One", 8},
        {"Pat Two", 8},
        {"Pat Three", 8},
        {"Pat Four", 8},
        {"Pat Five", 8},
        {"Pat Six", 8},
        {"Pat Seven", 8},
        {"Pat Eight", 8}},
       {"The game is full", "Pat on node 2", "Pat on node 9", "come back in a few minutes"},
       ""},
      {"same player",
       {{"Bob Jones", 8}, {"Ann Smith", 8}},
       {"You are already playing on node 3"},
       ""},
      {"another N",
       {{"Bob Jones", 4}},
       {"the game is being set up; try again later"},
       "plays under PLAYERS_AT_ONCE=4, this node under 8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start_new_visit();
    others.clear();
    int node = 2;
    for (const auto& [name, at_once] : c.on) other_node(name, node++, "in the village", at_once);
    keys("  y");
    testing::internal::CaptureStderr();
    EXPECT_EQ(play(), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    for (const std::string& text : c.told) EXPECT_NE(sent().find(text), std::string::npos) << text;
    if (*c.sysop_line) {
      EXPECT_NE(log.find(c.sysop_line), std::string::npos) << log;
    }
    EXPECT_EQ(sent().find("You are not on the user list"), std::string::npos);
    EXPECT_FALSE(file_exists("userbase.dat"));
    EXPECT_FALSE(file_exists("dstats.dat"));
    EXPECT_EQ(nodes_on(dir_).size(), c.on.size());  // no slot of its own left behind
  }
}

// The lock held by someone else for longer than a change waits: the caller is told, the
// node does not hang.
TEST_F(Nodes, ALockNotHadInTimeTurnsTheCallerAway) {
  struct Case {
    const char* holder;
    const char* told;
  };
  for (const Case& c : {Case{"zorvcfg", "Zorv is being set up by the sysop"},
                        Case{"zorv", "Zorv is busy right now"}}) {
    SCOPED_TRACE(c.holder);
    start_new_visit();
    GameLock editor;
    ASSERT_TRUE(editor.try_acquire(dir_));
    editor.tell_holder(c.holder);
    keys("  y");
    testing::internal::CaptureStderr();
    EXPECT_EQ(play(), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(sent().find(c.told), std::string::npos);
    EXPECT_NE(log.find("was not done"), std::string::npos) << log;
    EXPECT_FALSE(file_exists("userbase.dat"));
    EXPECT_TRUE(nodes_on(dir_).empty());
  }
}

// The lock held elsewhere when the caller comes back to a menu: his save waits its bounded
// time, he is told under the menu, and the next menu saves what he did.
TEST_F(Nodes, ASaveAtABusyMenuIsToldAndMadeAtTheNext) {
  user_base ann = make_player("Ann Smith", "~!Ann", 0);
  ann.date = 7;
  write_players({ann});
  std::unique_ptr<GameLock> other;
  press_key();
  menu("p");  // the village
  menu("b");  // the bank
  menu("d");  // deposit
  menu("j");  // just some
  type_line("100");
  keys("r", 6000);  // back in the village, once the save has given up
  keys("q");
  press_key();
  testing::internal::CaptureStderr();
  caller.clock = [this, &other] {
    // Another node takes the lock once the bank shows, before the deposit's menu comes back.
    if (!other && sent().find("Gold on hand") != std::string::npos) {
      other = std::make_unique<GameLock>();
      EXPECT_TRUE(other->try_acquire(dir_));
    }
    // Let go once the caller has been told.
    if (other && sent().find("The game is busy") != std::string::npos) other->release();
    return clock.now_ms;
  };
  EXPECT_EQ(play(), 0);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(sent().find("The game is busy: what you did is saved at one of your next menus."),
            std::string::npos);
  EXPECT_NE(log.find("saving the player was not done"), std::string::npos) << log;
  EXPECT_EQ(players()[0].bank, 100u);
}

TEST_F(Nodes, AVisitHoldsItsSlotAndLogsArrivalAndExit) {
  other_node("Cid Jones", 4, "in the hills");
  press_key();
  register_as("Bob", 'f');
  menu("q");
  EXPECT_EQ(play(), 0);
  // The opening menu shows both callers and where they are.
  EXPECT_NE(sent().find("Playing now:"), std::string::npos);
  EXPECT_NE(sent().find("on node 4, in the hills"), std::string::npos);
  EXPECT_NE(sent().find("on node 1, at the opening menu"), std::string::npos);
  const std::vector<user_base> ps = players();
  ASSERT_EQ(ps.size(), 1u);
  EXPECT_EQ(alias_of(ps[0]), "~!Bob");
  EXPECT_EQ(ps[0].money, 500u);
  const date_stats ds = stats();
  EXPECT_EQ(ds.users_on_today, 1);
  const std::string row(field_text(ds.user_log[0]));
  EXPECT_NE(row.find("arrived at"), std::string::npos) << row;
  EXPECT_NE(row.find("exit at"), std::string::npos) << row;
  // Only the other node is on once the visit is over.
  const std::vector<NodeNote> on = nodes_on(dir_);
  ASSERT_EQ(on.size(), 1u);
  EXPECT_EQ(on[0].name, "Cid Jones");
}

TEST_F(Nodes, UsersOnTodayShowsWhoIsPlayingNow) {
  user_base ann = make_player("Ann Smith", "~!Ann", 0);
  ann.date = 7;
  write_players({ann, make_player("Cid Jones", "~!Cid", 1)});
  other_node("Cid Jones", 5, "in the pub");
  // Cid's node logs his arrival after this visit began.
  bool arrived = false;
  caller.clock = [this, &arrived] {
    if (!arrived && sent().find("Playing now:") != std::string::npos) {
      date_stats ds = stats();
      copy_field(ds.user_log[1], date_stats::kLogWidth, "~!Cid arrived at  2:31pm");
      // A new player registered there: his row lies past this node's table as it was.
      copy_field(ds.user_log[2], date_stats::kLogWidth, "~!Dee arrived at  2:32pm");
      write_stats(ds);
      std::vector<user_base> all = players();
      all.push_back(make_player("Dee Brown", "~!Dee", 2));
      write_players(all);
      arrived = true;
    }
    return clock.now_ms;
  };
  press_key();
  menu("p");  // the village
  menu("u");  // users on today
  press_key();
  menu("q");
  press_key();
  EXPECT_EQ(play(), 0);
  // After the daily log (the caller's arrival line), who is on now.
  const size_t log = sent().find("arrived at");
  ASSERT_NE(log, std::string::npos) << sent();
  EXPECT_NE(sent().find("Cid arrived at", log), std::string::npos);
  EXPECT_NE(sent().find("Dee arrived at", log), std::string::npos);
  const size_t now = sent().find("Playing now:", log);
  ASSERT_NE(now, std::string::npos);
  EXPECT_NE(sent().find("on node 5, in the pub", now), std::string::npos);
  EXPECT_NE(sent().find("on node 1, in the village", now), std::string::npos);
}

// Another node registers the same alias while this caller answers the questions: his
// alias is refused when his record is added, and he chooses another.
TEST_F(Nodes, ARegistrationThatLostItsAliasAsksAgain) {
  bool taken = false;
  caller.clock = [this, &taken] {
    if (!taken && sent().find("Is this what you want") != std::string::npos) {
      write_players({make_player("Zed Brown", "~!BOB", 0)});
      taken = true;
    }
    return clock.now_ms;
  };
  press_key();
  register_as("Bob", 'f');
  type_line("Rob");
  keys("y");
  menu("q");
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(taken);
  EXPECT_NE(sent().find("was taken on another node just now"), std::string::npos);
  const std::vector<user_base> ps = players();
  ASSERT_EQ(ps.size(), 2u);
  EXPECT_EQ(alias_of(ps[0]), "~!BOB");
  EXPECT_EQ(alias_of(ps[1]), "~!Rob");
  EXPECT_EQ(field_text(ps[1].gender), "~*F");
  EXPECT_EQ(ps[1].user_num, 1);
}

// The table fills up on other nodes while this caller answers the questions: he is refused
// as a full table is, and nothing of him is written.
TEST_F(Nodes, ARegistrationThatFindsTheTableFullIsRefused) {
  conf.max_users = 2;
  write_config();
  write_players({make_player("Zed Brown", "~!Zed", 0)});
  bool filled = false;
  caller.clock = [this, &filled] {
    if (!filled && sent().find("Is this what you want") != std::string::npos) {
      write_players({make_player("Zed Brown", "~!Zed", 0), make_player("Cid Jones", "~!Cid", 1)});
      filled = true;
    }
    return clock.now_ms;
  };
  press_key();
  register_as("Bob", 'f');
  keys("   ");
  EXPECT_EQ(play(), 1);
  EXPECT_TRUE(filled);
  EXPECT_NE(sent().find("There are already the maximum number playing."), std::string::npos);
  const std::vector<user_base> ps = players();
  ASSERT_EQ(ps.size(), 2u);
  EXPECT_EQ(alias_of(ps[1]), "~!Cid");
  EXPECT_TRUE(nodes_on(dir_).empty());
}

// An existing player's visit writes back only what changed, merged with what another node
// put in his bank meanwhile; the bulletin is made from the player file as it is at the exit.
TEST_F(Nodes, TheExitKeepsWhatAnotherNodePutInTheBank) {
  user_base ann = make_player("Ann Smith", "~!Ann", 0);
  ann.date = 7;
  ann.bank = 100;
  write_players({ann});
  bool sent_gold = false;
  caller.clock = [this, &sent_gold, ann]() mutable {
    if (!sent_gold && sent().find("Playing now:") != std::string::npos) {
      ann.bank += 40;  // a transfer from another node
      write_players({ann, make_player("Zed Brown", "~!Zedekiah", 1)});  // and a new player
      sent_gold = true;
    }
    return clock.now_ms;
  };
  press_key();
  menu("q");
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(sent_gold);
  EXPECT_EQ(players().at(0).bank, 140u);
  EXPECT_EQ(players().at(0).money, ann.money);
  ASSERT_EQ(players().size(), 2u);
  EXPECT_NE(read_file("bull.txt").find("Zedekiah"), std::string::npos);
}

// With one caller at a time nothing of the node registry is used or shown.
TEST_F(Nodes, OneAtATimeShowsAndClaimsNoNodes) {
  write_door_cfg();
  press_key();
  register_as("Bob", 'f');
  menu("q");
  EXPECT_EQ(play(), 0);
  EXPECT_EQ(sent().find("Playing now:"), std::string::npos);
  for (int k = 1; k <= kMaxNodeSlots; ++k) EXPECT_FALSE(file_exists(node_slot_path("", k))) << k;
}

// A node left at one copy at a time beside nodes that play several at once would hold the
// lock for its whole visit and stall theirs: it turns its caller away instead.
TEST_F(Nodes, OneAtATimeBesideNodesAtOnceTurnsTheCallerAway) {
  write_door_cfg();
  other_node("Bob Jones", 2);
  keys("  y");
  testing::internal::CaptureStderr();
  EXPECT_EQ(play(), 0);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(sent().find("the game is being set up; try again later"), std::string::npos);
  EXPECT_NE(log.find("plays under PLAYERS_AT_ONCE=8, this node under 1"), std::string::npos) << log;
  EXPECT_FALSE(file_exists("userbase.dat"));
  EXPECT_FALSE(file_exists("dstats.dat"));
  GameLock lock;
  EXPECT_TRUE(lock.try_acquire(dir_));  // let go as the caller was turned away
}

}  // namespace

namespace {

// A new caller's visit dies at each of its writes (the registration, the day's statistics,
// the exit's saves): every file is whole, and the next visit finds him once or not at all,
// and registers or greets him, never twice.
TEST_F(Nodes, AVisitDyingAtAnyWriteLeavesWholeFilesAndOnePlayer) {
  const auto visit = [this](Env& env) {
    EnvScope scope(env);
    press_key();
    register_as("Bob", 'f');
    menu("q");
    play();
  };
  size_t writes = 0;
  {
    FaultEnv learn(posix_env());
    visit(learn);
    writes = learn.writes().size();
    ASSERT_GE(writes, 4u);
    EXPECT_EQ(learn.writes()[0].path, dir_ + "userbase.dat");  // the registration
  }
  for (size_t w = 0; w < writes; ++w) {
    SCOPED_TRACE("killed after write " + std::to_string(w));
    ::unlink((dir_ + "userbase.dat").c_str());
    ::unlink((dir_ + "dstats.dat").c_str());
    start_new_visit();
    {
      FaultEnv dying(posix_env());
      dying.crash_after_rename(static_cast<int>(w), Crash::kProcessKill);
      visit(dying);
    }
    const std::vector<user_base> after =
        file_exists("userbase.dat") ? players() : std::vector<user_base>{};
    EXPECT_LE(after.size(), 1u);
    if (file_exists("dstats.dat")) {
      EXPECT_EQ(read_file("dstats.dat").size(), date_stats::kSize);
    }
    // The next visit: he registers when the first did not get that far, else he plays on.
    start_new_visit();
    press_key();
    if (after.empty()) register_as("Bob", 'f');
    menu("q");
    EXPECT_EQ(play(), 0);
    ASSERT_EQ(players().size(), 1u);
    EXPECT_EQ(alias_of(players()[0]), "~!Bob");
    EXPECT_EQ(players()[0].money, 500u);
    EXPECT_TRUE(nodes_on(dir_).empty());
  }
}

}  // namespace
