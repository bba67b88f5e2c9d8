// The balance tool's careers against whole visits of zorv: a visit the tool plays, with
// the installed monsters and story set, leaves the same record as the game does when a
// caller presses the keys the tool chose and the game's generator hands out the numbers
// the tool drew.
#include <gtest/gtest.h>

#include <vector>

#include "data/tools/careers.h"
#include "game/testing/quest_call.h"
#include "game/testing/session.h"
#include "records/record_file.h"

namespace {

const std::string kGame = ZORV_GAME_DIR;

// The C standard's example generator, remembering every number it hands out.
class RecordedRandom : public RandomSource {
 public:
  void seed(unsigned s) override { state_ = s; }
  int next() override {
    state_ = state_ * 1103515245u + 12345u;
    const int n = static_cast<int>((state_ / 65536u) % 32768u);
    drawn.push_back(n);
    return n;
  }
  std::vector<int> drawn;

 private:
  unsigned state_ = 1;
};

class BalanceVisit : public Session {
 public:
  void TearDown() override {
    set_random_source(nullptr);
    Session::TearDown();
  }
  // The installed file `name` copied into the visit's game directory.
  void install(const std::string& name) {
    std::string bytes;
    ASSERT_TRUE(read_whole_file(kGame + name, bytes)) << name;
    write_file(name, bytes);
  }
};

// A player on level 3 who carries the level's jewel and still needs experience: his day
// is the hills (healer, fights, runs, the king's gifts, the keeper and the magician turned
// down) and the shops and the bank at the end.
user_base player_with_the_jewel() {
  user_base u = Session::make_player("Ann Smith", "~!Bob", 0);
  u.date = 6;  // yesterday
  u.seen_king = 1;
  u.level = 3;
  u.weapon = 3;
  u.armor = 2;
  u.hitpt = 40;
  u.money = 1200;
  u.bank = 4000;
  u.experience = 9000;
  u.jewel = 1;
  u.seen_2 = u.seen_3 = u.seen_4 = u.seen_5 = 1;
  return u;
}

TEST_F(BalanceVisit, TheToolsDayIsTheGamesDay) {
  balance::Installation inst;
  std::string error;
  ASSERT_TRUE(inst.load(kGame, error)) << error;
  struct Case {
    const char* what;
    size_t plan;  // in balance::plans()
    unsigned seed;
    bool died;
  } cases[] = {
      {"careful: heals, runs, buys armor, banks", 0, 3, false},
      {"careful, killed by the blow of his run", 0, 31, true},
      {"casual: heals below 70 %", 1, 9, false},
      {"casual with 20 fights, killed late in the day", 2, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const balance::Plan& plan = balance::plans()[c.plan];
    const user_base before = player_with_the_jewel();
    balance::Career career(inst, plan, c.seed);
    career.record() = before;
    career.write_keys(true);
    RecordedRandom recorded;
    set_random_source(&recorded);
    const balance::Visit v = career.play_visit();
    set_random_source(nullptr);
    const user_base tool = career.record();
    ASSERT_TRUE(career.complete()) << career.keys();
    // The day holds what the case is about: heals and won fights, the death or none.
    EXPECT_NE(career.keys().find("hh "), std::string::npos) << career.keys();
    EXPECT_NE(tool.experience, before.experience);
    EXPECT_EQ(v.died, c.died);

    start_new_visit();
    caller_answers_ansi(false);
    conf.fights_max = static_cast<int16_t>(plan.fights_max);
    write_config();
    install("level_03.dat");
    install("item_01.dat");
    date_stats ds = zero_record<date_stats>();
    ds.yesterday_date = 6;
    write_stats(ds);
    write_players({before});
    ScriptedRandom scripted;
    // A caller without ANSI sees the one plain opening screen: no number picks it.
    scripted.numbers.insert(scripted.numbers.end(), recorded.drawn.begin(), recorded.drawn.end());
    set_random_source(&scripted);
    keys(" p" + career.keys() + "q ");
    EXPECT_EQ(play(), 0);
    set_random_source(nullptr);
    EXPECT_TRUE(scripted.numbers.empty()) << scripted.numbers.size() << " numbers left";

    const user_base game = players().at(0);
    EXPECT_EQ(game.experience, tool.experience);
    EXPECT_EQ(game.money, tool.money);
    EXPECT_EQ(game.bank, tool.bank);
    EXPECT_EQ(game.hitpt, tool.hitpt);
    EXPECT_EQ(game.fights, tool.fights);
    EXPECT_EQ(game.status, tool.status);
    EXPECT_EQ(game.level, tool.level);
    EXPECT_EQ(game.weapon, tool.weapon);
    EXPECT_EQ(game.armor, tool.armor);
    EXPECT_EQ(game.jewel, tool.jewel);
  }
}

}  // namespace
