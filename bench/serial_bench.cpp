// The serial line's speed: a 1 MB ANSI screen through Display_ans on a socat pty pair,
// beside an ideal door (bench/ideal_serial_writer: already running, the screen in memory,
// blocking writes) and cat of the same file over the same kind of pair, in one run.
//
//   serial_bench [RUNS]   (default 7)
//
// Each run starts a fresh zorv, ideal writer and cat, each on a pair of its own. It prints
// the medians of the time from the key to the screen's last byte and of each program's
// processor time per MB, and the ratios: the ideal door's time over zorv's, and zorv's
// processor time over cat's. Build it with CMAKE_BUILD_TYPE=Release or RelWithDebInfo.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/line_timing.h"
#include "records/record_file.h"
#include "records/record_samples.h"
#include "tests/e2e/zorv_run.h"

namespace {

constexpr double kMb = 1024 * 1024;

struct Figures {
  double ms = -1;      // key to last byte
  double cpu_ms = -1;  // processor time over that
};

// zorv with CONNECTION= one end of a pair, the caller on the other: the key that asks for
// the opening menu's 1 MB screen again, to its last byte.
Figures door_run(const std::string& screen) {
  Figures f;
  GameDir game;
  game.write("zrvintro.ans", screen);
  user_base player = sample_player("Bench Caller", "Bench", 0);
  write_records(game.path() + "userbase.dat", &player, 1);
  const std::string a = game.path() + "door_end", b = game.path() + "caller_end";
  const pid_t socat = start_pty_pair(a, b);
  char real[256] = {};
  if (readlink(a.c_str(), real, sizeof real - 1) > 0) {
    game.door_cfg("GAP", {std::string("CONNECTION=") + real});
    game.door_sys("Bench Caller", 115200);
    const int fd = open(b.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    auto zorv = std::make_unique<Zorv>(game.path(), std::vector<std::string>{"door.cfg"},
                                       std::vector<std::pair<int, int>>{});
    std::string got;
    if (read_until(fd, got, "\x1b[6n", 20)) {
      send_all(fd, "\x1b[24;80R");
      if (read_until(fd, got, "ZORV ", 60)) {
        send_all(fd, " ");
        if (read_until(fd, got, "END-OF-SCREEN", 60, got.size()) &&
            read_until(fd, got, "selection ? >", 10)) {
          std::this_thread::sleep_for(std::chrono::milliseconds(300));  // in the key wait
          const double cpu_before = zorv->cpu_seconds();
          const auto start = Clock::now();
          send_all(fd, "x");
          if (read_screen(fd)) {
            f.ms = ms_since(start);
            f.cpu_ms = (zorv->cpu_seconds() - cpu_before) * 1000;
          }
        }
      }
    }
    zorv.reset();
    close(fd);
  }
  stop_pty_pair(socat);
  return f;
}

// The ideal door on one end of a pair, the caller on the other.
Figures ideal_run(const std::string& dir, const std::string& file) {
  Figures f;
  const std::string a = dir + "ideal_in", b = dir + "ideal_out";
  const pid_t socat = start_pty_pair(a, b);
  const int caller = open(b.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  int to[2], from[2];
  pipe2(to, O_CLOEXEC);
  pipe2(from, O_CLOEXEC);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(to[0], 0);
    dup2(from[1], 1);
    execl(IDEAL_SERIAL_WRITER, IDEAL_SERIAL_WRITER, a.c_str(), file.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(to[0]);
  close(from[1]);
  std::string said;
  if (read_until(from[0], said, "ready\n", 10)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto start = Clock::now();
    send_all(caller, "x");
    if (read_screen(caller)) {
      f.ms = ms_since(start);
      const size_t from_at = said.size();
      if (read_until(from[0], said, "\n", 10, from_at))
        f.cpu_ms = std::atof(said.c_str() + from_at);
    }
  }
  close(to[1]);
  close(from[0]);
  waitpid(pid, nullptr, 0);
  close(caller);
  stop_pty_pair(socat);
  return f;
}

// cat of the file into one end of a pair, read from the other; its processor time from
// the kernel's account of the child.
Figures cat_run(const std::string& dir, const std::string& file) {
  Figures f;
  const std::string a = dir + "cat_in", b = dir + "cat_out";
  const pid_t socat = start_pty_pair(a, b);
  const int in = open(b.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  const int out = open(a.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(file.c_str(), O_RDONLY);
    dup2(fd, 0);
    dup2(out, 1);
    execlp("cat", "cat", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out);
  if (read_screen(in)) f.ms = ms_since(start);
  int status;
  rusage used;
  wait4(pid, &status, 0, &used);
  auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  f.cpu_ms = ms(used.ru_utime) + ms(used.ru_stime);
  close(in);
  stop_pty_pair(socat);
  return f;
}

void print_line(const char* who, const std::vector<double>& ms, const std::vector<double>& cpu,
                double mb) {
  std::printf("%-34s key to last byte %6.1f ms, processor %5.1f ms per MB\n", who, median(ms),
              median(cpu) / mb);
}

}  // namespace

int main(int argc, char* argv[]) {
  signal(SIGPIPE, SIG_IGN);
  const int runs = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 7;
  const std::string screen = big_screen();
  const double mb = screen.size() / kMb;
  GameDir scratch;
  scratch.write("screen.ans", screen);
  const std::string file = scratch.path() + "screen.ans";
  std::vector<double> door_ms, door_cpu, ideal_ms, ideal_cpu, cat_ms, cat_cpu;
  for (int i = 0; i < runs; ++i) {
    const Figures d = door_run(screen), ideal = ideal_run(scratch.path(), file),
                  cat = cat_run(scratch.path(), file);
    if (d.ms < 0 || ideal.ms < 0 || cat.ms < 0) {
      std::printf("run %d: a screen did not arrive\n", i + 1);
      continue;
    }
    door_ms.push_back(d.ms);
    door_cpu.push_back(d.cpu_ms);
    ideal_ms.push_back(ideal.ms);
    ideal_cpu.push_back(ideal.cpu_ms);
    cat_ms.push_back(cat.ms);
    cat_cpu.push_back(cat.cpu_ms);
  }
  std::printf("serial (socat pty pair), 1 MB ANSI screen, medians of %zu runs:\n", door_ms.size());
  print_line("  zorv", door_ms, door_cpu, mb);
  print_line("  ideal door (ideal_serial_writer)", ideal_ms, ideal_cpu, mb);
  print_line("  cat", cat_ms, cat_cpu, mb);
  std::printf("  zorv at %.2f x the ideal door's speed; processor time %.2f x cat's\n",
              median(ideal_ms) / median(door_ms), median(door_cpu) / median(cat_cpu));
  return 0;
}
