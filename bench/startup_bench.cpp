// Start-up and exit of zorv with 99 players and a 49-record story set, run in-process.
//
// One visit: the caller takes the opening screen with a key and quits at the opening
// menu. Three phases are timed on the wall clock, each its own benchmark:
//   StartToOpeningScreen  door start-up, configuration, lock, ANSI detection, opening screen
//   OpeningScreenToMenu   expanded memory, player file, story set, statistics, new-day
//                         reset, maintenance of all 99 players, player list, monsters
//   ExitHandler           exit log, player file, both bulletins, statistics (each one
//                         written to a temporary file, flushed to disk and renamed)
//   ExitFilesReference    the five files the exit handler writes (userbase.dat, bull.ans,
//                         bull.txt, bull.html, dstats.dat), with the bytes of a visit,
//                         written the same safe way and nothing else: the exit's floor
// The door's own waits (ANSI answer, pauses) run on a fake clock and cost nothing, so the
// numbers are the game's work and its disk writes. Argument 0: expanded memory on (1) or
// off (0); argument 1: the first start-up of a day (1, the maintenance runs) or not (0).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "console/screen.h"
#include "console/ui.h"
#include "door/door.h"
#include "door/line/connection.h"
#include "door/testing/capture_connection.h"
#include "door/testing/fake_clock.h"
#include "ems/driver.h"
#include "ems/emssubr.h"
#include "game/core/state.h"
#include "game/visit/visit.h"
#include "records/field.h"
#include "records/record_file.h"
#include "records/record_samples.h"
#include "testsupport/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

// The caller's line, noting when the game takes the key of the opening screen and the
// key of the opening menu.
class TimedCaller : public CaptureConnection {
 public:
  int get_char() override {
    const int c = CaptureConnection::get_char();
    if (c == ' ') at_opening_screen = Clock::now();
    if (c == 'q') at_opening_menu = Clock::now();
    return c;
  }
  Clock::time_point at_opening_screen, at_opening_menu;
};

std::time_t visit_time() {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 7;
  t.tm_hour = 14;
  t.tm_min = 30;
  return timegm(&t);
}

void put(const std::string& path, const std::string& bytes) {
  if (!write_file_atomic(path, bytes)) std::abort();
}

// A game directory with 99 players (the caller in the middle), a story set of 49
// records, the monsters, the statistics of yesterday or today and small screens.
class GameDirectory {
 public:
  GameDirectory() {
    config c = zero_record<config>();
    copy_field(c.bull_path_ans, dir_ + "bull.ans");
    copy_field(c.bull_path_txt, dir_ + "bull.txt");
    copy_field(c.zorv_path, dir_);
    c.max_users = 99;
    c.fights_max = 15;
    c.start_money = 500;
    c.max_days_off = 15;
    for (int i = 0; i < 15; ++i) {
      copy_field(c.armor[i], "armor " + std::to_string(i + 1));
      copy_field(c.weapon[i], "weapon " + std::to_string(i + 1));
    }
    write_records(dir_ + "zorv.cfg", &c, 1);
    std::vector<user_base> ps;
    for (int i = 0; i < 99; ++i) ps.push_back(player(i));
    players_ = encode_records(ps.data(), ps.size());
    std::vector<gameitem> story(49, zero_record<gameitem>());
    for (int k = 0; k < 49; ++k) {
      copy_field(story[static_cast<size_t>(k)].placename, "Place " + std::to_string(k));
      copy_field(story[static_cast<size_t>(k)].placedes, std::string(380, 'd') + "$");
      copy_field(story[static_cast<size_t>(k)].helpdes, std::string(390, 'h'));
    }
    write_records(dir_ + "item_01.dat", story.data(), story.size());
    std::vector<monster> ms(12, zero_record<monster>());
    write_records(dir_ + "level_03.dat", ms.data(), ms.size());
    put(dir_ + "door.cfg", "GAP\n" + dir_ + "\nBench Board\nSysop\n0\n");
    std::string door_sys;
    for (int line = 1; line <= 36; ++line) {
      const char* text = line == 1                  ? "COM1:"
                         : line == 2                ? "38400"
                         : line == 10 || line == 36 ? "Player 50"
                         : line == 19               ? "60"
                         : line == 20               ? "GR"
                                                    : "";
      door_sys += std::string(text) + "\r\n";
    }
    put(dir_ + "DOOR.SYS", door_sys);
    const std::string opening = "\x1b[1;33m" + std::string(1500, '#') + "\x1b[0m\r\n";
    for (const char* s : {"ZORVOPEN.ANS", "zorv1.ans", "zorv2.ans", "zorv3.ans"})
      put(dir_ + s, opening);
    put(dir_ + "zrvintro.ans", "\x1b[0;32m" + std::string(1500, '=') + "\r\n");
  }

  // Puts back the player file and the statistics as the visit finds them.
  void restore(bool new_day) {
    put(dir_ + "userbase.dat", players_);
    date_stats ds = zero_record<date_stats>();
    ds.yesterday_date = static_cast<int16_t>(new_day ? 6 : 7);
    ds.users_on_today = 40;
    ds.days_played = 300;
    for (int i = 0; i < 80; ++i)
      copy_field(ds.user_log[i], "~!P" + std::to_string(i) + std::string(24, ' ') +
                                     "~=arrived at  1:00pm 03/07/2026");
    write_records(dir_ + "dstats.dat", &ds, 1);
  }
  const std::string& path() const { return dir_; }

 private:
  static user_base player(int i) {
    user_base u = sample_player("Player " + std::to_string(i), "~!Alias " + std::to_string(i), i);
    u.experience = i * 1234;
    u.level = 3;
    u.weapon = u.armor = 3;
    u.money = 1000;
    u.bank = static_cast<uint32_t>(i * 5000);
    u.hitpt = 90;
    u.date = 6;
    u.days_off = static_cast<int16_t>(i % 10);
    return u;
  }
  TempDir temp_{"startup-bench"};
  std::string dir_ = temp_.prefix();
  std::string players_;
};

struct Phases {
  double to_opening_screen, to_opening_menu, exit_handler;  // seconds
};

// One whole visit in the game directory; local console notes go to /dev/null.
Phases visit(GameDirectory& dir, bool ems, bool new_day) {
  dir.restore(new_day);
  FakeClock clock(visit_time());
  console::HeadlessBackend local;
  TimedCaller caller;
  reset_program_state();
  ems_configure(ems ? 64 : 0);
  set_clock(&clock);
  ui.backend = &local;
  td.connection = &caller;
  local.clock = [&clock] { return clock.now_ms; };
  caller.clock = [&clock] { return clock.now_ms; };
  caller.push("\x1b[24;80R", 100);
  caller.push(" ", 8000);
  caller.push("q", 8100);
  std::string cfg = dir.path() + "door.cfg";
  char program[] = "zorv";
  char* argv[] = {program, cfg.data(), nullptr};

  std::fflush(stdout);
  const int saved_stdout = dup(1);
  const int null_fd = open("/dev/null", O_WRONLY);
  dup2(null_fd, 1);
  const auto start = Clock::now();
  const int code = zorv_main(2, argv);
  const auto end = Clock::now();
  std::fflush(stdout);
  dup2(saved_stdout, 1);
  close(saved_stdout);
  close(null_fd);
  set_clock(nullptr);
  ui.backend = nullptr;
  td.connection = nullptr;
  if (code != 0) std::abort();

  using Seconds = std::chrono::duration<double>;
  return {Seconds(caller.at_opening_screen - start).count(),
          Seconds(caller.at_opening_menu - caller.at_opening_screen).count(),
          Seconds(end - caller.at_opening_menu).count()};
}

template <double Phases::*phase>
void run_phase(benchmark::State& state) {
  GameDirectory dir;
  if (chdir(dir.path().c_str()) != 0) std::abort();
  setenv("TZ", "UTC0", 1);
  tzset();
  for (auto _ : state)
    state.SetIterationTime(visit(dir, state.range(0) != 0, state.range(1) != 0).*phase);
  if (chdir("/") != 0) std::abort();
}

void StartToOpeningScreen(benchmark::State& s) { run_phase<&Phases::to_opening_screen>(s); }
void OpeningScreenToMenu(benchmark::State& s) { run_phase<&Phases::to_opening_menu>(s); }
void ExitHandler(benchmark::State& s) { run_phase<&Phases::exit_handler>(s); }

// The files the exit handler rewrites, in the order it writes them.
const char* const kExitFiles[] = {"userbase.dat", "bull.ans", "bull.txt", "bull.html",
                                  "dstats.dat"};

void ExitFilesReference(benchmark::State& state) {
  GameDirectory dir;
  if (chdir(dir.path().c_str()) != 0) std::abort();
  setenv("TZ", "UTC0", 1);
  tzset();
  visit(dir, state.range(0) != 0, state.range(1) != 0);
  std::vector<std::string> bytes;
  for (const char* name : kExitFiles) {
    bytes.emplace_back();
    if (!read_whole_file(dir.path() + name, bytes.back())) std::abort();
  }
  for (auto _ : state) {
    state.PauseTiming();
    dir.restore(state.range(1) != 0);
    state.ResumeTiming();
    const auto start = Clock::now();
    {
      DirectorySyncBatch one_directory_flush;
      for (size_t i = 0; i < bytes.size(); ++i)
        if (!write_file_atomic(dir.path() + kExitFiles[i], bytes[i])) std::abort();
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  if (chdir("/") != 0) std::abort();
}

void visit_arguments(benchmark::internal::Benchmark* b) {
  b->ArgNames({"ems", "new_day"})->Args({1, 1})->Args({0, 1})->Args({1, 0})->Args({0, 0});
  b->UseManualTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(StartToOpeningScreen)->Apply(visit_arguments);
BENCHMARK(OpeningScreenToMenu)->Apply(visit_arguments);
BENCHMARK(ExitHandler)->Apply(visit_arguments);
BENCHMARK(ExitFilesReference)->Apply(visit_arguments);

}  // namespace

BENCHMARK_MAIN();
