// The long stress runs of the real zorv and their measurements, in an optimised build:
//
//   stress_measure [SECONDS [NODES...]]      (default: 60 s at 1, 8 and 32 nodes)
//
// For each count of nodes, one after another in one game directory (PLAYERS_AT_ONCE at
// the largest count): the nodes play scripted visits for SECONDS (tests/e2e/stress_run.h),
// some cut off by SIGKILL, every digit a caller types into an amount timed to its echo,
// and every change of the shared files timed under the lock (ZORV_LOCK_TRACE). Prints the
// lock's hold time and the echo round trip (median, p99) at each count beside the 1-node
// figure of the same run, then what the visits did and the gold difference the check found
// (expected zero). ZORV_STRESS_TRANSCRIPTS=DIR keeps each visit's screen as text.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/stress_run.h"

namespace {

struct Row {
  int nodes = 0;
  StressTotals totals;
  std::vector<double> holds;
  StressCheck check;  // the world right after this count's run
};

// The problems of a check, the first few and how many there were.
void print_problems(const StressCheck& c) {
  const size_t shown = std::min<size_t>(c.problems.size(), 8);
  for (size_t i = 0; i < shown; ++i) std::printf("problem: %s\n", c.problems[i].c_str());
  if (c.problems.size() > shown) std::printf("... %zu problems in all\n", c.problems.size());
}

void print_figure(const char* what, const Row& row, const std::vector<double>& samples,
                  const std::vector<double>& one_node) {
  std::printf("%-22s %6d %9zu %10.0f %10.0f %12.0f %12.0f\n", what, row.nodes, samples.size(),
              quantile(samples, 0.5), quantile(samples, 0.99), quantile(one_node, 0.5),
              quantile(one_node, 0.99));
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 60;
  std::vector<int> counts;
  for (int i = 2; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {1, 8, 32};
  if (counts.front() != 1) counts.insert(counts.begin(), 1);  // the figure beside the others
  int most = 1;
  for (int n : counts) most = std::max(most, n);

  StressWorld world(most, 12);
  std::vector<Row> rows;
  for (int n : counts) {
    StressOptions o;
    o.nodes = n;
    o.at_once = most;
    o.seconds = seconds;
    o.seed = 26u + static_cast<unsigned>(n);
    o.measure_echo = true;
    // Node k's callers are the same players at every count: 2 a node keeps 32 nodes
    // within the 99 players a game directory holds, and later runs meet old players.
    o.callers_per_node = 2;
    if (const char* dir = std::getenv("ZORV_STRESS_TRANSCRIPTS")) o.transcripts = dir;
    const size_t holds_before = world.lock_holds().size();
    Row row;
    row.nodes = n;
    row.totals = run_stress(world, o);
    row.holds = world.lock_holds(holds_before);
    row.check = world.check();
    rows.push_back(row);
  }
  const Row& one = rows.front();
  std::printf("%-22s %6s %9s %10s %10s %12s %12s\n", "figure (us)", "nodes", "samples", "median",
              "p99", "1-node med", "1-node p99");
  for (const Row& r : rows) print_figure("lock hold", r, r.holds, one.holds);
  for (const Row& r : rows)
    print_figure("key echo round trip", r, r.totals.echo_us, one.totals.echo_us);
  const StressCheck c = world.check();
  std::printf("\n%6s %7s %7s %7s %8s %9s %6s %8s %6s %6s %6s %10s\n", "nodes", "visits", "killed",
              "refused", "not-end", "transfers", "fights", "kills", "sleep", "mails", "talks",
              "stalls");
  for (const Row& r : rows) {
    const StressTotals& t = r.totals;
    std::printf("%6d %7d %7d %7d %8d %9d %6d %8d %6d %6d %6d %10d\n", r.nodes, t.visits, t.killed,
                t.refused, t.not_ended, t.transfers, t.fights, t.kills, t.attacks_on_sleepers,
                t.mails, t.talks, t.stalls);
  }
  for (const Row& r : rows) {
    std::printf("after %d nodes: records %zu, gold difference %lld, %zu problems; exit codes:",
                r.nodes, r.check.records, r.check.gold_difference(), r.check.problems.size());
    for (const auto& [code, n] : r.totals.exit_codes) std::printf(" %d x%d", code, n);
    std::printf("\n");
  }
  std::printf("\nrecords %zu, ledger lines %d, slots held %d, processes left %d\n", c.records,
              c.ledger_lines, c.slots_held, c.processes_left);
  for (const auto& [what, n] : c.changes) std::printf("  %6d  %s\n", n, what.c_str());
  std::printf("gold: found %lld, the ledger says %lld, difference %lld\n", c.gold_found,
              c.gold_expected, c.gold_difference());
  std::printf("dollars: found %.2f, the ledger says %.2f, difference %.2f\n", c.dollars_found,
              c.dollars_expected, c.dollars_found - c.dollars_expected);
  print_problems(c);
  const bool whole =
      c.gold_difference() == 0 && c.problems.empty() && c.slots_held == 0 && c.processes_left == 0;
  return whole ? 0 : 1;
}
