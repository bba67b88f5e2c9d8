// End to end on the real zorv: eight nodes of one board play at once in one game directory
// for a few seconds, callers registering, fighting, shopping, banking, sending gold and
// mail, writing on the talk wall and attacking sleepers, some of them cut off by SIGKILL.
// Afterwards the players' gold and dollars are what the visits' ledger says, every record
// is whole and there once, every node has ended and no node slot is held.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "records/record_file.h"
#include "records/records.h"
#include "tests/e2e/stress_run.h"

namespace {

std::string summary(const StressTotals& t, const StressCheck& c) {
  std::string s = "visits " + std::to_string(t.visits) + ", killed " + std::to_string(t.killed) +
                  ", refused " + std::to_string(t.refused) + ", never at a menu " +
                  std::to_string(t.never_at_menu) + ", not ended " + std::to_string(t.not_ended) +
                  ", ledger lines " + std::to_string(c.ledger_lines) + ", records " +
                  std::to_string(c.records) + "\nexit codes:";
  for (const auto& [code, n] : t.exit_codes)
    s += " " + std::to_string(code) + "x" + std::to_string(n);
  for (const std::string& p : c.problems) s += "\n" + p;
  if (!t.a_stuck_visit.empty()) s += "\na visit that did not end:\n" + t.a_stuck_visit;
  return s;
}

struct Case {
  const char* name;
  int nodes, at_once, kill_percent;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class StressE2e : public testing::TestWithParam<Case> {};

TEST_P(StressE2e, WorldIsWholeAfterNodesPlayAtOnce) {
  const Case& c = GetParam();
  StressWorld world(c.at_once, 6);
  StressOptions o;
  o.nodes = c.nodes;
  o.at_once = c.at_once;
  o.seconds = 3;
  o.kill_percent = c.kill_percent;
  o.seed = 26;
  if (const char* dir = std::getenv("ZORV_STRESS_TRANSCRIPTS")) o.transcripts = dir;
  const StressTotals t = run_stress(world, o);
  const StressCheck check = world.check();
  const std::string about = summary(t, check);
  EXPECT_GE(t.visits, c.nodes) << about;
  EXPECT_LE(t.never_at_menu, t.visits / 2) << about;
  EXPECT_EQ(t.not_ended, 0) << about;
  EXPECT_TRUE(check.problems.empty()) << about;
  EXPECT_EQ(check.slots_held, 0) << about;
  EXPECT_EQ(check.processes_left, 0) << about;
  EXPECT_GT(check.ledger_lines, 0) << about;
  EXPECT_EQ(check.gold_difference(), 0)
      << "found " << check.gold_found << ", the ledger says " << check.gold_expected << "\n"
      << about;
  EXPECT_NEAR(check.dollars_found, check.dollars_expected, 0.01 * (1 + check.ledger_lines))
      << about;
}

INSTANTIATE_TEST_SUITE_P(Nodes, StressE2e,
                         testing::Values(Case{"EightAtOnceWithKills", 8, 8, 15},
                                         Case{"EightAtOnceNoKills", 8, 8, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The check itself: each way the world can be wrong after a run shows.
struct Damage {
  const char* name;
  void (*make)(const StressWorld& w);
  long long gold_difference;
  bool problem;
  bool gold_known = true;  // false: a file cut short says nothing sure about its gold
};

std::vector<user_base> players_of(const StressWorld& w) {
  std::vector<user_base> ps;
  read_records(w.game().path() + "userbase.dat", ps);
  return ps;
}
void rewrite(const StressWorld& w, const std::vector<user_base>& ps) {
  write_records(w.game().path() + "userbase.dat", ps.data(), ps.size());
}

const Damage kDamages[] = {
    {"Nothing", [](const StressWorld&) {}, 0, false},
    {"GoldMadeInTheFile",
     [](const StressWorld& w) {
       auto ps = players_of(w);
       ps[1].bank += 7;
       rewrite(w, ps);
     },
     7, false},
    {"ChangeInTheLedgerOnly",
     [](const StressWorld& w) { w.game().write("stress.ledger", "25 0.00 a transfer\n"); }, -25,
     false},
    {"ChangeInBoth",
     [](const StressWorld& w) {
       auto ps = players_of(w);
       ps[0].money += 40;
       rewrite(w, ps);
       w.game().write("stress.ledger", "40 0.00 saving the player\n");
     },
     0, false},
    {"TransferThatMadeGold",
     [](const StressWorld& w) {
       auto ps = players_of(w);
       ps[0].bank += 30;
       rewrite(w, ps);
       w.game().write("stress.ledger", "30 0.00 a bank transfer\n");
     },
     0, true},
    {"RecordCutShort",
     [](const StressWorld& w) {
       w.game().write("userbase.dat", w.game().read("userbase.dat").substr(0, 476 + 100));
     },
     0, true, false},
    {"NameTwice",
     [](const StressWorld& w) {
       auto ps = players_of(w);
       ps.push_back(ps[2]);
       ps.back().money = ps.back().bank = 0;
       ps.back().currency = ps.back().citybank = 0;
       rewrite(w, ps);
     },
     0, true},
    {"EmptyName",
     [](const StressWorld& w) {
       auto ps = players_of(w);
       ps[2].name[0] = '\0';
       rewrite(w, ps);
     },
     0, true},
};

class StressCheckTest : public testing::TestWithParam<Damage> {};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

TEST_P(StressCheckTest, FindsWhatIsWrong) {
  const Damage& d = GetParam();
  StressWorld world(8, 3);
  d.make(world);
  const StressCheck c = world.check();
  if (d.gold_known) {
    EXPECT_EQ(c.gold_difference(), d.gold_difference);
  }
  EXPECT_EQ(!c.problems.empty(), d.problem);
  EXPECT_EQ(c.slots_held, 0);
  EXPECT_EQ(c.processes_left, 0);
}

INSTANTIATE_TEST_SUITE_P(Damages, StressCheckTest, testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
