// The daily maintenance of all players and the arrival line in the daily log.
#include "game/daily/maintenance.h"

#include <gtest/gtest.h>

#include "ems/emssubr.h"
#include "game/core/colour_text.h"
#include "game/testing/session.h"
#include "game/visit/exit_handler.h"
#include "records/field.h"

namespace {

// The maintenance on its own, for a table of players, on the 8th after a day on the 7th.
class Maintenance : public BothStores {
 public:
  void SetUp() override {
    BothStores::SetUp();
    g.conf = conf;
    g.ems2 = GetParam() == Store::kExpandedMemory && etinit(et2) == 0;
    g.now_date = 8;
    g.now_time = " 2:30pm";
    g.all_date = "03/08/2026";
    g.ds.yesterday_date = 7;
    td.TDUserName = "Ann Smith";
    td.TDBaudRate = 2400;  // the caller's line carries what the maintenance prints
  }
  void table(const std::vector<user_base>& players, int caller) {
    g.user_cnt = static_cast<int>(players.size());
    for (size_t i = 0; i < players.size(); ++i) user_rec(static_cast<int>(i)) = players[i];
    g.cur_user = caller;
  }
  static std::string log_row(int i) { return std::string(field_text(g.ds.user_log[i])); }
};

TEST_P(Maintenance, InterestInBothBanks) {
  struct {
    uint32_t bank, want_bank;
    float citybank, want_citybank;
  } cases[] = {
      {1000000000u, 1000000000u, 1000000000.0f, 1000000000.0f},  // from a billion on: nothing
      {999999999u, 1099999998u, 100.0f, 110.0f},
      {4000000000u, 4000000000u, 0.0f, 0.0f},
      {55u, 60u, 12.5f, 13.75f},
      {9u, 9u, 0.5f, 0.55f},
  };
  for (auto& c : cases) {
    auto u = make_player("Ann Smith", "~!Bob", 0);
    u.bank = c.bank;
    u.citybank = c.citybank;
    table({u}, 0);
    g.ds.yesterday_date = 7;
    zorv_maint();
    EXPECT_EQ(user_rec(0).bank, c.want_bank) << c.bank;
    EXPECT_FLOAT_EQ(user_rec(0).citybank, c.want_citybank) << c.citybank;
  }
}

TEST_P(Maintenance, TheSameDayOfTheMonthChangesNothing) {
  auto u = make_player("Ann Smith", "~!Bob", 0);
  u.bank = 1000;
  u.days_off = 99;
  table({u, make_player("Carl", "~!Carl", 1)}, 0);
  g.ds.yesterday_date = 8;
  g.ds.days_played = 5;
  copy_field(g.ds.user_log[1], "~!Carl earlier today");
  zorv_maint();
  EXPECT_EQ(user_rec(0).bank, 1000u);
  EXPECT_EQ(g.user_cnt, 2);
  EXPECT_EQ(g.ds.days_played, 5);
  EXPECT_EQ(log_row(1), "~!Carl earlier today");
  EXPECT_EQ(sent().find("First user of the day"), std::string::npos);
}

TEST_P(Maintenance, ADeadPlayerLivesAgainAtTheFourthRollOver) {
  auto u = make_player("Carl", "~!Carl", 0);
  u.status = 1;
  table({make_player("Ann Smith", "~!Bob", 0), u}, 0);
  for (int day = 1; day <= 4; ++day) {
    g.ds.yesterday_date = 7;
    zorv_maint();
    EXPECT_EQ(user_rec(1).status, day < 4 ? 1 : 0) << day;
    EXPECT_EQ(user_rec(1).days_dead, day < 4 ? day : 0) << day;
  }
}

// Players 0 and 1 have been away too long; the caller was player 2 and is player 0 now.
TEST_P(Maintenance, RemovalsBeforeTheCallerMoveHisRowUp) {
  std::vector<user_base> ps;
  for (const char* name : {"Gone One", "Gone Two", "Ann Smith", "Dan"}) {
    ps.push_back(make_player(name, std::string("~!") + name, static_cast<int>(ps.size())));
  }
  ps[0].days_off = ps[1].days_off = 16;  // max_days_off is 15
  ps[3].days_off = 15;
  table(ps, 2);
  copy_field(g.ds.user_log[2], "old row");
  zorv_maint();
  ASSERT_EQ(g.user_cnt, 2);
  EXPECT_EQ(field_text(user_rec(0).name), "Ann Smith");
  EXPECT_EQ(user_rec(0).user_num, 0);
  EXPECT_EQ(field_text(user_rec(1).name), "Dan");
  EXPECT_EQ(user_rec(1).user_num, 1);
  EXPECT_EQ(user_rec(1).days_off, 16);
  EXPECT_EQ(g.cur_user, 0);
  EXPECT_EQ(log_row(0), "~!Ann Smith " + std::string(16, ' ') + "~=arrived at  2:30pm 03/08/2026");
  EXPECT_EQ(log_row(2), "");
  EXPECT_EQ(g.ds.users_on_today, 1);
  EXPECT_EQ(g.ds.yesterday_date, 8);
  EXPECT_EQ(g.ds.days_played, 1);
  // Each step of the removal scan: the number left and the scan index.
  EXPECT_NE(sent().find("First user of the day\n\r1 0\n\r0 0"), std::string::npos) << sent();
}

// The caller is here, so he is not away, however long his record says he was.
TEST_P(Maintenance, TheCallerIsNeverRemoved) {
  auto caller = make_player("Ann Smith", "~!Bob", 1);
  caller.days_off = 40;
  auto named_delete = make_player("DELETE", "~!Del", 2);  // a name, not a mark
  table({make_player("Away", "~!Away", 0), caller, named_delete}, 1);
  user_rec(0).days_off = 40;
  zorv_maint();
  ASSERT_EQ(g.user_cnt, 2);
  EXPECT_EQ(field_text(user_rec(0).name), "Ann Smith");
  EXPECT_EQ(user_rec(0).days_off, 41);
  EXPECT_EQ(field_text(user_rec(1).name), "DELETE");
  EXPECT_EQ(g.cur_user, 0);
}

TEST_P(Maintenance, PlayersFromIndexNinetyOnHaveNoRow) {
  std::vector<user_base> ps;
  for (int i = 0; i < 92; ++i)
    ps.push_back(make_player("P" + std::to_string(i), "~!P" + std::to_string(i), i));
  copy_field(ps[90].name, "Ann Smith");
  table(ps, 90);
  g.ds.yesterday_date = 8;
  zorv_maint();
  for (int r = 0; r < date_stats::kLogRows; ++r) EXPECT_EQ(log_row(r), "") << r;
}

// Whatever the alias, the arrival line and the exit text fit the row's 79 characters,
// and the letters of the alias all stay.
TEST_P(Maintenance, TheArrivalLineLeavesRoomForTheExit) {
  struct {
    std::string alias, shown;
  } cases[] = {
      {"~!Bob", "~!Bob"},
      {"~!Bo~^b", "~!Bo~^b"},              // two codes still fit
      {"~!A~^B~=C~4D~5E", "~!ABCDE"},      // five codes: only the first stays
      {"~!~^~=~4~5~6~7~8~9~1~2~3", "~!"},  // nothing but codes
      {"~!" + std::string(22, 'x'), "~!" + std::string(22, 'x')},
      {"Plain", "Plain"},
      {"A~!B~^C~=D", "ABCD"},  // a code that does not lead is dropped too
  };
  for (auto& c : cases) {
    const std::string line = arrival_line(c.alias);
    EXPECT_LE(line.size(), kArrivalMax) << c.alias;
    EXPECT_EQ(line.substr(0, c.shown.size() + 1), c.shown + " ") << c.alias;
    EXPECT_NE(line.find("~=arrived at  2:30pm 03/08/2026"), std::string::npos) << c.alias;
    // The alias and its spaces show 25 columns, then the separating space.
    std::string visible = line.substr(0, line.find("~=arrived"));
    EXPECT_EQ(static_cast<int>(visible.size()) - mk_blank(visible), 26) << c.alias;
  }
}

TEST_P(Maintenance, TheExitTextFitsTheRowAfterAnyArrival) {
  auto u = make_player("Ann Smith", "~!A~^B~=C~4D~5E~6F~7G~8H", 0);
  table({u}, 0);
  zorv_maint();
  set_date(2026, 3, 8, 23, 59);
  exit_log();
  const std::string row = log_row(0);
  EXPECT_LE(row.size(), 79u);
  EXPECT_EQ(row.substr(row.size() - 17), " exit at 11:59pm ");
  EXPECT_EQ(g.ds.user_log[0][79], '\0');
}

// Whole visits on three days with max_days_off 0: who is removed at which roll-over.
TEST_P(Maintenance, MaxDaysOffZeroRemovesByRollOversNotDays) {
  conf.max_days_off = 0;
  write_config();
  auto visit = [this](const std::string& name, int day) {
    start_new_visit();
    set_date(2026, 3, day);
    write_door_sys(name);
    keys(" q");
    EXPECT_EQ(play(), 0) << name << " on day " << day;
    std::vector<std::string> names;
    for (const user_base& u : players()) names.emplace_back(field_text(u.name));
    return names;
  };
  write_players(
      {make_player("A", "~!A", 0), make_player("B", "~!B", 1), make_player("C", "~!C", 2)});
  date_stats ds = zero_record<date_stats>();
  ds.yesterday_date = 9;
  write_stats(ds);
  visit("A", 10);  // A rolls the day over: reset to 0, then 1
  visit("B", 10);  // B comes after the roll-over: 0
  EXPECT_EQ(players().at(0).days_off, 1);
  EXPECT_EQ(players().at(1).days_off, 0);
  using V = std::vector<std::string>;
  EXPECT_EQ(visit("C", 11), (V{"B", "C"}));  // A goes at the next roll-over
  EXPECT_EQ(visit("C", 12), (V{"C"}));       // B one roll-over later
}

ZORV_BOTH_STORES(Maintenance);

}  // namespace
