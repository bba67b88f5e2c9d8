// Stress runs of the real zorv: many nodes of one board playing at once in one game
// directory, each node a loop of scripted callers (tests/e2e/stress_caller.h), some of them
// cut off by SIGKILL, and afterwards the check that the world is whole: every record whole
// and once, the players' gold equal to what the visits' own ledger says it should be, every
// node ended and no node slot held. The short run is a test; the long runs and the
// measurements of the lock and of a key's echo are bench/stress_measure.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/e2e/zorv_run.h"

struct StressOptions {
  int nodes = 8;       // nodes playing at once
  int at_once = 8;     // PLAYERS_AT_ONCE of the board
  double seconds = 4;  // how long the nodes go on starting visits
  // Each node's callers; nodes times callers plus the sleepers must stay within the 99
  // players a game directory can hold.
  int callers_per_node = 10;
  int kill_percent = 15;     // visits ended by SIGKILL
  int hang_up_percent = 15;  // visits ended by the caller hanging up
  unsigned seed = 1;
  bool measure_echo = false;
  // Nodes numbered from here on (board node numbers and drop-file directories).
  int first_node = 0;
  // When set, the screen of each visit as text is written there (node-visit.txt), for
  // finding out what a caller met.
  std::string transcripts;
};

// What the callers of a run did and saw.
struct StressTotals {
  int visits = 0;
  int killed = 0;  // cut off by SIGKILL on purpose
  int hung_up = 0;
  int quit = 0;
  int refused = 0;
  int not_ended = 0;  // a node still running 20 s after its caller went, or ended by a signal
                      // nobody sent
  int never_at_menu = 0;
  int transfers = 0, fights = 0, kills = 0, attacks_on_sleepers = 0, mails = 0, talks = 0;
  int stalls = 0;
  std::map<int, int> exit_codes;
  std::vector<double> echo_us;
  std::string a_stuck_visit;  // the screen of one visit that did not end, for the message
};

// The world after a run, against what the ledger says it should be.
struct StressCheck {
  long long gold_found = 0, gold_expected = 0;
  double dollars_found = 0, dollars_expected = 0;
  size_t records = 0;
  int ledger_lines = 0;
  std::map<std::string, int> changes;  // ledger lines by what the change was
  int slots_held = 0;
  int processes_left = 0;             // processes still running in the game directory
  std::vector<std::string> problems;  // records not whole, names empty or twice
  long long gold_difference() const { return gold_found - gold_expected; }
};

// A game directory for the stress runs: the build's installation, a door file per node
// with PLAYERS_AT_ONCE, `sleepers` players asleep in the village to be attacked, the ledger
// and the lock's trace.
class StressWorld {
 public:
  StressWorld(int at_once, int sleepers);
  const GameDir& game() const { return game_; }
  std::string ledger() const { return game_.path() + "stress.ledger"; }
  std::string lock_trace() const { return game_.path() + "stress.locktrace"; }
  int at_once() const { return at_once_; }
  // The hold times the lock trace holds so far, in microseconds, from line `from` on.
  std::vector<double> lock_holds(size_t from = 0) const;
  StressCheck check() const;

 private:
  GameDir game_;
  int at_once_;
  long long initial_gold_ = 0;
  double initial_dollars_ = 0;
};

// Runs `options.nodes` nodes in `world` until `options.seconds` pass, then lets every visit
// end. Each node writes its door file and drop file and starts its callers one after
// another.
StressTotals run_stress(const StressWorld& world, const StressOptions& options);

// The value below which `share` (0 to 1) of `samples` lie.
double quantile(std::vector<double> samples, double share);
