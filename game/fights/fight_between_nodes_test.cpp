// Fights between players while several callers play at once: awake players are never
// sleepers, a sleeper is fought by one node at a time, and the result is one change of
// the player file that never writes over a player who woke up.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "game/cities/motel.h"
#include "game/core/random.h"
#include "game/fights/player_fight.h"
#include "game/testing/between_nodes.h"
#include "game/testing/city_session.h"

namespace {

const char* const kVic = "Sleeper 1";
const char* const kWes = "Sleeper 2";

class FightBetweenNodes : public BetweenNodes {
 public:
  void SetUp() override {
    BetweenNodes::SetUp();
    draws_.pattern = {4};  // every blow at full strength: the attacker's first kills
    set_random_source(&draws_);
  }
  void TearDown() override {
    set_random_source(nullptr);
    BetweenNodes::TearDown();
  }
  // Ann, strong, in the village (or city `place`); Vic and Wes asleep there (in motel
  // rooms 12 and 14 when `rooms`).
  void start_fight(int place = 0, bool rooms = false, bool expanded = false) {
    user_base ann = CityVisit::caller_record(place);
    ann.weapon = 15;
    ann.hitpt = 300;
    user_base vic = CityVisit::sleeper("~!Vic", 1, place, rooms ? 12 : 0);
    user_base wes = CityVisit::sleeper("~!Wes", 2, place, rooms ? 14 : 0);
    vic.bank = 1000;
    wes.bank = 1000;
    start({ann, vic, wes}, 0, expanded);
    std::remove((dir_ + "zorvmess.txt").c_str());
  }
  bool saw(const std::string& text) const { return sent().find(text) != std::string::npos; }

 private:
  PatternDraws draws_;
};

TEST_F(FightBetweenNodes, AnAwakePlayerIsNoSleeper) {
  start_fight();
  node_of(kVic);
  caller.push("n ");  // no to Wes; the end of the search
  look_for_fight(FightPlace::village);
  EXPECT_FALSE(saw("Vic laying")) << sent();
  EXPECT_TRUE(saw("Wes laying under a tree")) << sent();
}

TEST_F(FightBetweenNodes, TheMotelRegisterShowsNoAwakeGuestAndRefusesHisRoom) {
  start_fight(1, true);
  node_of(kVic);
  caller.push("12\r ");
  EXPECT_EQ(see_register(300.0f), 0);
  EXPECT_FALSE(saw("Vic")) << sent();
  EXPECT_TRUE(saw("Wes")) << sent();
  EXPECT_TRUE(saw("That guest is up and about. I can't give you his key.")) << sent();
  EXPECT_FALSE(saw("unlock the door"));
  EXPECT_EQ(in_file(kVic).status, CityVisit::sleeper("~!Vic", 1, 1, 12).status);
}

// What other nodes do while the caller attacks Vic, at the offer (before Y) or in the
// fight (before A).
TEST_F(FightBetweenNodes, OtherNodesActingWhileTheCallerAttacks) {
  struct Case {
    const char* what;
    size_t split;  // keys of "ya" before the other node acts
    std::function<void(FightBetweenNodes&)> other;
    bool stands;         // the kill is written
    uint32_t vic_money;  // in the file afterwards
    uint32_t vic_bank;
    const char* told;  // what the caller reads when it does not stand
  } cases[] = {
      {"nobody else", 0, [](FightBetweenNodes&) {}, true, 0, 1000, ""},
      {"a transfer reaches Vic's bank during the fight", 1,
       [](FightBetweenNodes& t) { t.other_transfer(kWes, kVic, 500); }, true, 0, 1500, ""},
      {"Vic wakes before Y", 0, [](FightBetweenNodes& t) { t.node_of(kVic); }, false, 300, 1000,
       "Vic wakes up and walks away before you get there."},
      {"another node attacks Vic before Y", 0, [](FightBetweenNodes& t) { t.node_of(kWes, kVic); },
       false, 300, 1000, "Vic is already in a fight with someone else."},
      {"Vic wakes during the fight", 1, [](FightBetweenNodes& t) { t.node_of(kVic); }, false, 300,
       1000, "Vic woke up before the fight was over."},
      {"the game lock is busy when the result is written", 1,
       [](FightBetweenNodes& t) { t.hold_the_lock(); }, false, 300, 1000,
       "The game is too busy to record the fight just now."},
      {"Vic wakes during the fight and his node saves him", 1,
       [](FightBetweenNodes& t) {
         t.node_of(kVic);
         t.other_node([](PlayerTable& p) {
           user_base& vic = p.players[static_cast<size_t>(p.find(kVic))];
           vic.money -= 100;
           vic.bank += 100;
           vic.hitpt = 7;
         });
       },
       false, 200, 1100, "Vic woke up before the fight was over."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    caller.sent.clear();
    start_fight();
    const user_base ann = in_file("Ann Smith");
    const user_base vic = in_file(kVic);
    const std::string keys = "ya";
    keys_around(
        keys.substr(0, c.split), keys.substr(c.split) + "nn  ", [&] { c.other(*this); },
        c.split == 0 ? "Do you want to fight" : "un home to mama");
    const long long before = gold_of(file());
    testing::internal::CaptureStderr();  // the sysop's log of a busy lock
    look_for_fight(FightPlace::village);
    testing::internal::GetCapturedStderr();
    let_go();
    const PlayerTable after = file();
    EXPECT_EQ(gold_of(after), before) << "no gold made or lost";
    EXPECT_TRUE(each_once(after, {"Ann Smith", kVic, kWes}));
    const user_base a = in_file("Ann Smith"), v = in_file(kVic);
    EXPECT_EQ(v.money, c.vic_money);
    EXPECT_EQ(v.bank, c.vic_bank);
    EXPECT_EQ(a.money, ann.money + (c.stands ? vic.money : 0));
    EXPECT_EQ(cur().money, a.money) << "the cache follows the file";
    EXPECT_EQ(a.user_fights, ann.user_fights - (c.stands ? 1 : 0));
    EXPECT_EQ(v.hitpt == 0, c.stands);
    const std::string mail = file_exists("zorvmess.txt") ? read_file("zorvmess.txt") : "";
    EXPECT_EQ(mail.find("killed you in a battle in the village") != std::string::npos, c.stands);
    if (!c.stands) {
      EXPECT_TRUE(saw(c.told)) << sent();
    }
    EXPECT_EQ(g.resources.slot->note().target, "") << "the claim is let go";
    caller.incoming.clear();
    caller.held.clear();
    release_record_stores();
  }
}

// A sleeper's wounds heal when the attacker runs: written to his record unless he woke.
TEST_F(FightBetweenNodes, ARetreatHealsTheSleeperUnlessHeIsAwake) {
  for (const auto& [wakes_up, expanded] : {std::pair{false, false}, {true, false}, {false, true}}) {
    const bool wakes = wakes_up;  // a plain variable, for the lambda below
    SCOPED_TRACE(wakes ? "Vic wakes during the fight" : "Vic sleeps on");
    SCOPED_TRACE(expanded ? "the table in expanded memory" : "the table in arrays");
    caller.sent.clear();
    start_fight(0, false, expanded);
    other_node([](PlayerTable& p) { p.players[static_cast<size_t>(p.find(kVic))].hitpt = 5; });
    refresh_players();
    keys_around(
        "y", "rn ",
        [&] {
          if (wakes) node_of(kVic);
        },
        "un home to mama");
    look_for_fight(FightPlace::village);
    const user_base v = in_file(kVic);
    EXPECT_EQ(alias_of(v), "~!Vic");  // his own record, never a copy of the attacker's
    EXPECT_EQ(v.hitpt, wakes ? 5 : v.level * 30);
    EXPECT_EQ(v.money, 300u);
    EXPECT_EQ(g.resources.slot->note().target, "");
    caller.incoming.clear();
    caller.held.clear();
    release_record_stores();
    let_go();
  }
}

TEST_F(FightBetweenNodes, ACrashAtAnyWriteMovesTheSpoilsOrNothing) {
  user_base ann, vic;
  after_every_crash(
      [&] {
        start_fight();
        ann = in_file("Ann Smith");
        vic = in_file(kVic);
        caller.push("ya  ");
      },
      [] { look_for_fight(FightPlace::village); },
      [&] {
        const PlayerTable after = file();
        EXPECT_EQ(gold_of(after), ann.money + vic.money + vic.bank +
                                      CityVisit::sleeper("~!Wes", 2, 0).money + 1000 + ann.bank);
        EXPECT_TRUE(each_once(after, {"Ann Smith", kVic, kWes}));
        const uint32_t a = in_file("Ann Smith").money, v = in_file(kVic).money;
        EXPECT_TRUE((a == ann.money && v == vic.money) || (a == ann.money + vic.money && v == 0))
            << a << " " << v;
      });
}

}  // namespace
