/*
 * Plays many zorv processes at once in one shared game directory, then sets the player file
 * against the ledger they wrote. The world comes first, its opening money summed from the
 * sleepers' records. run_stress then gives each Node a thread, on which it starts one zorv after
 * another over a pair of pipes and lets a scripted caller play it. Nodes share the directory but
 * keep their own random numbers and totals, which are added up only after the threads have joined.
 * The check rereads the files, so it describes a finished world only once run_stress has returned.
 */
#include "tests/e2e/stress_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "records/field.h"
#include "records/node_slots.h"
#include "records/record_file.h"
#include "records/record_samples.h"
#include "records/records.h"
#include "tests/e2e/stress_caller.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string dos(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

// The most players zorvcfg lets a sysop make room for.
constexpr int16_t kStressRoom = 99;

std::string node_dir(int node) { return "node" + std::to_string(node) + "/"; }

// The board's DOOR.SYS for `name` on node `node`.
std::string door_sys(const std::string& name, int node) {
  // Line numbers here count from 1 and must not pass 36, the size of the vector below. Lines not
  // named stay empty but are still written, so the later ones keep their places.
  const std::pair<size_t, std::string> used[] = {
      {1, "COM1:"}, {2, "38400"},      {4, std::to_string(node)},
      {10, name},   {11, "Testville"}, {12, "555-0100"},
      {15, "30"},   {19, "60"},        {20, "GR"},
      {36, name},
  };
  std::vector<std::string> l(36);
  for (const auto& [line, text] : used) l[line - 1] = text;
  return dos(l);
}

// The pub's screen, small, with a text the callers know it by.
const std::pair<const char*, const char*> kPubScreens[] = {
    {"zorvbar.ans", "\x1b[0;33mThe pub (D)rink (E)at (P)lay darts (T)alk (R)eturn\x1b[0m\r\n"},
    {"zorvbar.asc", "The pub (D)rink (E)at (P)lay darts (T)alk (R)eturn\r\n"},
};

struct Money {
  long long gold = 0;
  double dollars = 0;
};

Money money_in(const std::vector<user_base>& players) {
  Money m;
  for (const user_base& u : players) {
    // The cast comes first so that the addition itself is done in 64 bits.
    m.gold += static_cast<long long>(u.money) + u.bank;
    m.dollars += static_cast<double>(u.currency) + u.citybank;
  }
  return m;
}

// One node: visits one after another until the run's end.
class Node {
 public:
  // With first_node 0, index 0 becomes node 1. The number also goes into the seed, so nodes of one
  // run draw different sequences; number_ must stay declared before rng_, which is initialised
  // from it.
  Node(const StressWorld& world, const StressOptions& options, int index)
      : world_(world),
        options_(options),
        number_(options.first_node + index + 1),
        rng_(options.seed * 7919u + static_cast<unsigned>(number_)) {
    const GameDir& game = world.game();
    std::filesystem::create_directory(game.path() + node_dir(number_));
    game.write(cfg_name(), dos({"GAP", game.path() + node_dir(number_), "Stress BBS", "Sam Sysop",
                                "0", "PLAYERS_AT_ONCE=" + std::to_string(world.at_once())}));
  }

  void run(Clock::time_point until) {
    while (Clock::now() < until) visit(until);
  }
  const StressTotals& totals() const { return totals_; }

 private:
  std::string cfg_name() const { return "door" + std::to_string(number_) + ".cfg"; }

  CallerPlan plan(int caller) {
    CallerPlan p;
    p.alias = "N" + std::to_string(number_) + "c" + std::to_string(caller);
    p.players = options_.nodes * options_.callers_per_node;
    p.steps = 5 + static_cast<int>(rng_() % 30);
    const int fate = static_cast<int>(rng_() % 100);
    // One draw from 0 to 99 picks the ending: with 15 and 15 percent, 0 to 14 is a kill, 15 to 29
    // a hang-up and 30 to 99 a quit.
    p.end = fate < options_.kill_percent                              ? VisitEnd::kill
            : fate < options_.kill_percent + options_.hang_up_percent ? VisitEnd::hang_up
                                                                      : VisitEnd::quit;
    // Ranges from 1 to steps + 1, so the chosen step can lie one past the last planned one.
    p.end_at_step = 1 + static_cast<int>(rng_() % static_cast<unsigned>(p.steps + 1));
    p.measure_echo = options_.measure_echo;
    return p;
  }

  // Plays one whole visit. The drop file is rewritten before zorv starts, in a directory that
  // belongs to this node alone, so nodes running side by side do not overwrite each other's
  // caller.
  void visit(Clock::time_point until) {
    const int caller = static_cast<int>(rng_() % static_cast<unsigned>(options_.callers_per_node));
    const std::string name = "Node" + std::to_string(number_) + " Caller" + std::to_string(caller);
    world_.game().write(node_dir(number_) + "DOOR.SYS", door_sys(name, number_));
    int to_door[2], from_door[2];
    // Close-on-exec matters because other nodes start their own zorv at the same time: a pipe end
    // inherited by one of those would keep this visit's end of file from arriving.
    if (pipe2(to_door, O_CLOEXEC) != 0) return;
    if (pipe2(from_door, O_CLOEXEC) != 0) {
      close(to_door[0]);
      close(to_door[1]);
      return;
    }
    Zorv zorv(world_.game().path(), {cfg_name()}, {{0, to_door[0]}, {1, from_door[1]}},
              {"ZORV_LEDGER=" + world_.ledger(), "ZORV_LOCK_TRACE=" + world_.lock_trace()});
    // The door's ends are closed on this side too; while from_door[1] stayed open here, reading
    // from the door could never reach its end.
    close(to_door[0]);
    close(from_door[1]);
    const CallerPlan p = plan(caller);
    ScriptedCaller script(to_door[1], from_door[0], p, rng_);
    bool killed = false;
    // A visit started before the run's end plays on a little, then heads for its exit.
    const VisitTally t =
        script.play(until + std::chrono::seconds(5), until + std::chrono::seconds(15), [&] {
          kill(zorv.pid(), SIGKILL);
          killed = true;
        });
    close(to_door[1]);  // the caller hangs up, if the game has not ended already
    // Read to the end, so a game writing its goodbye never blocks on a full pipe.
    std::string rest;
    read_for(from_door[0], rest, 0);
    const int code = zorv.wait(20);
    close(from_door[0]);
    // Must come before add(), which raises the visit count used in the file name: node 1's first
    // visit is 1-0.txt.
    if (!options_.transcripts.empty())
      std::ofstream(options_.transcripts + "/" + std::to_string(number_) + "-" +
                    std::to_string(totals_.visits) + ".txt")
          << script.screen_so_far();
    add(t, p, killed, code, script.screen_so_far());
  }

  // Each visit counts as exactly one of killed, hung_up or quit, so these three sum to visits. The
  // other counters overlap them; a visit that did not end is also in hung_up or quit.
  void add(const VisitTally& t, const CallerPlan& p, bool killed, int code,
           const std::string& screen) {
    StressTotals& s = totals_;
    ++s.visits;
    if (killed) {
      ++s.killed;
    } else {
      // A killed visit's exit code is left out, since the run itself caused it.
      ++s.exit_codes[code];
      if (code < 0) {
        ++s.not_ended;
        if (s.a_stuck_visit.empty())
          s.a_stuck_visit = screen.substr(screen.size() > 3000 ? screen.size() - 3000 : 0);
      }
      // A planned hang-up counts only if the caller got that far: with end_at_step 12 and 9 menu
      // choices made, the visit goes under quit.
      if (p.end == VisitEnd::hang_up && t.menu_choices >= p.end_at_step)
        ++s.hung_up;
      else
        ++s.quit;
    }
    s.refused += t.refused;
    s.never_at_menu += !t.reached_menu && !t.refused && !killed;
    s.transfers += t.transfers;
    s.fights += t.fights;
    s.kills += t.kills;
    s.attacks_on_sleepers += t.attacks_on_sleepers;
    s.mails += t.mails;
    s.talks += t.talks;
    s.stalls += t.stalls;
    s.echo_us.insert(s.echo_us.end(), t.echo_us.begin(), t.echo_us.end());
  }

  const StressWorld& world_;
  const StressOptions& options_;
  int number_;
  std::mt19937 rng_;
  StressTotals totals_;
};

void add_totals(StressTotals& to, const StressTotals& from) {
  to.visits += from.visits;
  to.killed += from.killed;
  to.hung_up += from.hung_up;
  to.quit += from.quit;
  to.refused += from.refused;
  to.not_ended += from.not_ended;
  to.never_at_menu += from.never_at_menu;
  to.transfers += from.transfers;
  to.fights += from.fights;
  to.kills += from.kills;
  to.attacks_on_sleepers += from.attacks_on_sleepers;
  to.mails += from.mails;
  to.talks += from.talks;
  to.stalls += from.stalls;
  for (const auto& [code, n] : from.exit_codes) to.exit_codes[code] += n;
  to.echo_us.insert(to.echo_us.end(), from.echo_us.begin(), from.echo_us.end());
  // Keeps the first stuck screen in node order, not in order of time.
  if (to.a_stuck_visit.empty()) to.a_stuck_visit = from.a_stuck_visit;
}

// The changes that only move gold from one player to another.
const std::string kMoves[] = {"a bank transfer", "a city bank transfer", "a fight between players"};

// The processes whose working directory is `dir`: a zorv of the run that has not ended.
int processes_in(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The kernel reports working directories as resolved paths, so the wanted one has to be resolved
  // before comparing.
  const fs::path want = fs::canonical(dir, ec);
  int n = 0;
  for (const fs::directory_entry& e : fs::directory_iterator("/proc", ec)) {
    std::error_code cwd_ec;
    // Fails for entries that are not processes, for processes that have just ended and for those
    // this user may not inspect; they are passed over.
    const fs::path cwd = fs::read_symlink(e.path() / "cwd", cwd_ec);
    if (!cwd_ec && cwd == want) ++n;
  }
  return n;
}

}  // namespace

StressWorld::StressWorld(int at_once, int sleepers) : at_once_(at_once) {
  // As much room as a sysop can make: the runs' callers must fit (StressOptions).
  config c = sample_config(game_.path());
  c.max_users = kStressRoom;
  write_records(game_.path() + "zorv.cfg", &c, 1);
  for (const auto& [name, text] : kPubScreens) game_.write(name, text);
  std::vector<user_base> players;
  for (int i = 0; i < sleepers; ++i) {
    user_base u = sample_player("Sleeper " + std::to_string(i), "~!Sleeper" + std::to_string(i), i);
    u.village = 1;  // asleep under a tree: one to attack
    u.money = 100 + 10 * static_cast<uint32_t>(i);
    u.bank = 1000;
    u.currency = 12.5f;
    u.citybank = 40.25f;
    players.push_back(u);
  }
  if (!players.empty())
    write_records(game_.path() + "userbase.dat", players.data(), players.size());
  // The baseline for check(). Three sleepers hold 1100 + 1110 + 1120 = 3330 gold and 3 × 52.75 =
  // 158.25 dollars.
  const Money m = money_in(players);
  initial_gold_ = m.gold;
  initial_dollars_ = m.dollars;
}

std::vector<double> StressWorld::lock_holds(size_t from) const {
  std::ifstream in(lock_trace());
  std::vector<double> holds;
  std::string line;
  // Blank lines count towards `from` although they yield no value, so it is a line position in the
  // file, not an index into the result.
  for (size_t i = 0; std::getline(in, line); ++i)
    if (i >= from && !line.empty()) holds.push_back(std::stod(line));
  return holds;
}

StressCheck StressWorld::check() const {
  StressCheck c;
  const std::string path = game_.path() + "userbase.dat";
  struct stat st {};
  // A missing file is no problem at this point: a world without sleepers starts without one.
  if (stat(path.c_str(), &st) == 0 && st.st_size % static_cast<off_t>(user_base::kSize) != 0)
    c.problems.push_back("userbase.dat is " + std::to_string(st.st_size) +
                         " bytes, not whole records");
  std::vector<user_base> players;
  read_records(path, players);
  c.records = players.size();
  std::set<std::string> names;
  for (const user_base& u : players) {
    const std::string name(field_text(u.name));
    if (name.empty()) c.problems.push_back("a record without a name");
    if (field_text(u.alias).empty()) c.problems.push_back("no alias for " + name);
    // insert() reports false for a name already in the set, so every repeat after the first record
    // adds a problem.
    if (!names.insert(name).second) c.problems.push_back(name + " twice");
  }
  const Money found = money_in(players);
  c.gold_found = found.gold;
  c.dollars_found = found.dollars;
  c.gold_expected = initial_gold_;
  c.dollars_expected = initial_dollars_;
  std::ifstream in(ledger());
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    long long gold = 0;
    double dollars = 0;
    std::string what;
    // Such a line is reported and then skipped, so its amounts are missing from the expected sums
    // and from ledger_lines.
    if (!(l >> gold >> dollars)) {
      c.problems.push_back("a ledger line that is not whole: " + line);
      continue;
    }
    // A line is gold, dollars, then free text with spaces: "-50 0 a fight between players" gives
    // -50, 0 and the three-figure-free rest as `what`, which is reported below because a move may
    // not change the gold.
    std::getline(l >> std::ws, what);
    // Gold moved between players is neither made nor lost: the world's sum stays.
    if (gold != 0 && std::find(std::begin(kMoves), std::end(kMoves), what) != std::end(kMoves))
      c.problems.push_back(what + " changed the world's gold by " + std::to_string(gold));
    // A reported move is still added, so gold_difference() shows only where the player file and
    // the ledger disagree.
    c.gold_expected += gold;
    c.dollars_expected += dollars;
    ++c.changes[what];
    ++c.ledger_lines;
  }
  c.slots_held = static_cast<int>(nodes_on(game_.path()).size());
  c.processes_left = processes_in(game_.path());
  return c;
}

StressTotals run_stress(const StressWorld& world, const StressOptions& options) {
  // A killed zorv leaves a pipe without a reader; ignoring the signal turns a write to it into an
  // error instead of ending the whole test process.
  signal(SIGPIPE, SIG_IGN);
  std::vector<std::unique_ptr<Node>> nodes;
  for (int i = 0; i < options.nodes; ++i)
    nodes.push_back(std::make_unique<Node>(world, options, i));
  // Taken after all nodes are built, so writing their door files uses up none of the run's time.
  const auto until =
      Clock::now() + std::chrono::milliseconds(static_cast<long>(options.seconds * 1000));
  std::vector<std::thread> threads;
  // The threads hold references to the elements of `nodes`, so that vector must not change until
  // they are joined.
  for (auto& n : nodes) threads.emplace_back([&n, until] { n->run(until); });
  for (std::thread& t : threads) t.join();
  StressTotals all;
  for (const auto& n : nodes) add_totals(all, n->totals());
  return all;
}

// Takes the samples by value, so sorting leaves the caller's order alone. An empty set gives 0.
double quantile(std::vector<double> samples, double share) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  // Nearest rank, turned into an index from 0: for 10 samples, 0.5 gives ceil(5) - 1 = 4, the
  // fifth smallest, and 0.95 gives ceil(9.5) - 1 = 9, the largest. A share of 0 subtracts nothing,
  // which keeps the unsigned index from wrapping below zero.
  const size_t at = std::min(samples.size() - 1,
                             static_cast<size_t>(std::ceil(share * samples.size())) - (share > 0));
  return samples[at];
}
