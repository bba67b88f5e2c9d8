// Measurements of zorv on the three kinds of line a board gives it.
//
//   line_bench idle [SECONDS]    processor time while zorv waits for a key (default 30 s)
//   line_bench throughput        a 1 MB ANSI screen through Display_ans, from the key that
//                                asks for it to its last byte, on a pty, a telnet socket
//                                and a serial pty pair (and on pipes with the local
//                                window drawn on a terminal), against cat of the same file
//                                over the same kind of line, with the door's processor
//                                time until it waits for a key again beside cat's
//   line_bench screenkey [ROUNDS] on each line, the time from a key to the first byte of
//                                its answer when the key is typed as soon as a 1 MB screen
//                                has arrived, beside the same key after the door has sat
//                                idle, in turns in the same run (default 9 of each); also
//                                on pipes with the local window drawn on a terminal
//   line_bench latency [KEYS]    time from a key written by the caller to its echo by
//                                TDGets at the alias prompt (default 1000 keys), beside a
//                                raw echo (a small program already running) on the same
//                                kind of line in the same run
//   line_bench sysop [SECONDS]   processor time while zorv waits (default 30 s) for a
//                                caller on pipes with the local screen headless, with a
//                                LOCAL_CONSOLE terminal that hung up, and for a caller
//                                who stopped reading in the middle of a 1 MB screen
//   line_bench charset [RUNS]    time from the ANSI query to the opening screen with
//                                CHARSET=CP437 (ANSI detection alone) and with AUTO's probe
//                                answered by a UTF-8 terminal or not answered (default 3)
//   line_bench tcp [KEYS]        the echo round trip over TCP (the DOOR32.SYS socket and
//                                standard input and output on a socket, as under inetd),
//                                a key at a time and two keys typed together, beside a raw
//                                socket echo over the same loopback in the same run
//                                (default 1000 keys)
//   line_bench stream [RUNS] [OTHER_ZORV...]
//                                a 1 MB ANSI screen shown again, RUNS times (default 9),
//                                on a pty and a telnet socket: from the key to its first
//                                and last byte, beside an ideal door (bench/ideal_door.h)
//                                on the same kind of line in the same run; each OTHER_ZORV,
//                                an earlier build of zorv, is measured in turn with them
//
// Lines: stdio (pipes), stdio on a pty, telnet (a 127.0.0.1 socket via DOOR32.SYS) and
// serial (a socat pty pair, the door opening its end itself). Build it with
// CMAKE_BUILD_TYPE=Release: a sanitizer build measures the sanitizer.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/ideal_door.h"
#include "bench/line_timing.h"
#include "records/record_file.h"
#include "records/record_samples.h"
#include "tests/e2e/zorv_run.h"
#include "testsupport/socket.h"

namespace {

const std::string kQuery = "\x1b[6n\b \b\b \b\b \b\b \b";

// Settings after line 5 of the door configuration file of every caller made.
std::vector<std::string> door_settings;

// One caller on one kind of line: `in` is where the caller types, `out` where he reads.
struct Caller {
  std::string kind;
  std::unique_ptr<GameDir> game = std::make_unique<GameDir>();
  std::unique_ptr<Zorv> zorv;
  int in = -1, out = -1;
  pid_t socat = -1;
  std::vector<int> fds;  // closed at the end
  // Reads the sysop's terminal, when the local window is drawn on one, until `done`.
  std::thread sysop_reader;
  std::atomic<bool> done{false};

  ~Caller() {
    done = true;
    if (sysop_reader.joinable()) sysop_reader.join();
    zorv.reset();
    for (int fd : fds) close(fd);
    if (socat > 0) stop_pty_pair(socat);
  }
};

// What a measurement puts into the game directory before zorv starts (the program sweeps
// the temporary files of a rewrite it finds, so nothing may be written while it starts).
void (*prepare_game)(GameDir&) = nullptr;
// Another zorv program to start in place of this build's, when not empty.
std::string other_zorv;

std::unique_ptr<Zorv> start_zorv(GameDir& game, std::vector<std::pair<int, int>> fds) {
  if (prepare_game) prepare_game(game);
  if (!other_zorv.empty())
    return Zorv::shell("cd '" + game.path() + "' && exec '" + other_zorv + "' door.cfg", fds);
  return std::make_unique<Zorv>(game.path(), std::vector<std::string>{"door.cfg"}, std::move(fds));
}

// Fails harmlessly on a line that is not TCP.
void set_no_delay(int fd) {
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

void raw(int fd) {
  termios t;
  tcgetattr(fd, &t);
  cfmakeraw(&t);
  tcsetattr(fd, TCSANOW, &t);
}

std::unique_ptr<Caller> stdio_pipes() {
  auto c = std::make_unique<Caller>();
  c->kind = "stdio (pipes)";
  int to[2], from[2];
  pipe2(to, O_CLOEXEC);
  pipe2(from, O_CLOEXEC);
  c->game->door_cfg("GAP", door_settings);
  c->game->door_sys("Bench Caller");
  c->zorv = start_zorv(*c->game, {{0, to[0]}, {1, from[1]}});
  close(to[0]);
  close(from[1]);
  c->in = to[1];
  c->out = from[0];
  c->fds = {to[1], from[0]};
  return c;
}

// The caller on pipes and the local window drawn on a terminal (LOCAL_CONSOLE, a pty
// whose other end a thread reads as the sysop's terminal would).
std::unique_ptr<Caller> stdio_pipes_window_drawn() {
  auto c = std::make_unique<Caller>();
  c->kind = "pipes, window on a pty";
  int master, slave;
  openpty(&master, &slave, nullptr, nullptr, nullptr);
  fcntl(master, F_SETFD, FD_CLOEXEC);
  close(slave);
  int to[2], from[2];
  pipe2(to, O_CLOEXEC);
  pipe2(from, O_CLOEXEC);
  std::vector<std::string> settings = door_settings;
  settings.push_back(std::string("LOCAL_CONSOLE=") + ptsname(master));
  c->game->door_cfg("GAP", settings);
  c->game->door_sys("Bench Caller");
  if (prepare_game) prepare_game(*c->game);
  c->zorv = std::make_unique<Zorv>(c->game->path(), std::vector<std::string>{"door.cfg"},
                                   std::vector<std::pair<int, int>>{{0, to[0]}, {1, from[1]}},
                                   std::vector<std::string>{"TERM=xterm"});
  close(to[0]);
  close(from[1]);
  c->in = to[1];
  c->out = from[0];
  c->fds = {to[1], from[0], master};
  c->sysop_reader = std::thread([fd = master, &done = c->done] {
    char buf[65536];
    while (!done) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 100) > 0 && read(fd, buf, sizeof buf) <= 0) break;
    }
  });
  return c;
}

std::unique_ptr<Caller> stdio_pty() {
  auto c = std::make_unique<Caller>();
  c->kind = "stdio (pty)";
  int master, slave;
  openpty(&master, &slave, nullptr, nullptr, nullptr);
  fcntl(master, F_SETFD, FD_CLOEXEC);
  fcntl(slave, F_SETFD, FD_CLOEXEC);
  c->game->door_cfg("GAP", door_settings);
  c->game->door_sys("Bench Caller");
  c->zorv = start_zorv(*c->game, {{0, slave}, {1, slave}});
  close(slave);
  c->in = c->out = master;
  c->fds = {master};
  return c;
}

std::unique_ptr<Caller> telnet() {
  auto c = std::make_unique<Caller>();
  c->kind = "telnet";
  const auto [client, accepted] = loopback_pair();
  c->game->door_cfg("DOOR32", door_settings);
  c->game->door32_sys(2, 5, "Bench Caller");
  c->zorv = start_zorv(*c->game, {{5, accepted}});
  close(accepted);
  c->in = c->out = client;
  c->fds = {client};
  return c;
}

std::unique_ptr<Caller> serial() {
  auto c = std::make_unique<Caller>();
  c->kind = "serial (socat pty pair)";
  std::string a = c->game->path() + "door_end", b = c->game->path() + "caller_end";
  c->socat = start_pty_pair(a, b);
  char real[256] = {};
  if (readlink(a.c_str(), real, sizeof real - 1) <= 0) return nullptr;
  std::vector<std::string> settings = door_settings;
  settings.push_back(std::string("CONNECTION=") + real);
  c->game->door_cfg("GAP", settings);
  c->game->door_sys("Bench Caller", 115200);
  int fd = open(b.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  c->zorv = start_zorv(*c->game, {});
  c->in = c->out = fd;
  c->fds = {fd};
  return c;
}

using LineMaker = std::unique_ptr<Caller> (*)();
const LineMaker kLines[] = {stdio_pipes, stdio_pty, telnet, serial};

// Answers the ANSI query and waits for the opening screen to have been sent in full
// (`marker` is its last text).
bool to_opening_screen(Caller& c, std::string& got, const std::string& marker) {
  if (!read_until(c.out, got, kQuery, 20)) return false;
  send_all(c.in, "\x1b[24;80R");
  return read_until(c.out, got, marker, 60);
}

void idle(int seconds) {
  for (LineMaker make : kLines) {
    auto c = make();
    std::string got;
    if (!c || !to_opening_screen(*c, got, "ZORV ")) {
      std::printf("%-24s could not reach the opening screen\n", c ? c->kind.c_str() : "serial");
      continue;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));  // let it settle in the key wait
    double before = c->zorv->cpu_seconds();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    double used = c->zorv->cpu_seconds() - before;
    std::printf("%-24s idle %d s waiting for a key: %.3f s of processor time\n", c->kind.c_str(),
                seconds, used);
  }
}

// Waits until the first byte can be read from `fd` (without reading it); the
// milliseconds since `start`, or -1 if nothing came within five seconds.
double first_byte_ms(int fd, Clock::time_point start) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 5000) == 1 ? ms_since(start) : -1;
}

// The processor time (user and system) of the last cat_to's cat, in milliseconds.
double cat_cpu_ms = 0;

// cat of `path` with its standard output on `out`; the reader reads `in`.
double cat_to(const std::string& path, int out, int in) {
  auto start = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    int fd = open(path.c_str(), O_RDONLY);
    dup2(fd, 0);
    dup2(out, 1);
    execlp("cat", "cat", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out);
  read_screen(in);
  double ms = ms_since(start);
  rusage used{};
  wait4(pid, nullptr, 0, &used);
  cat_cpu_ms = (used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1e3 +
               (used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e3;
  close(in);
  return ms;
}

double cat_to_pty(const std::string& path) {
  int master, slave;
  openpty(&master, &slave, nullptr, nullptr, nullptr);
  raw(slave);
  return cat_to(path, slave, master);
}

double cat_to_pipe(const std::string& path) {
  int p[2];
  pipe2(p, O_CLOEXEC);
  return cat_to(path, p[1], p[0]);
}

double cat_to_socket(const std::string& path) {
  const auto [client, accepted] = loopback_pair();
  return cat_to(path, accepted, client);
}

// cat into one end of a socat pty pair, read from the other: the serial line's path.
double cat_to_pty_pair(const std::string& dir, const std::string& path) {
  std::string a = dir + "cat_in", b = dir + "cat_out";
  const pid_t socat = start_pty_pair(a, b);
  int in = open(b.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  int out = open(a.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  double ms = cat_to(path, out, in);
  stop_pty_pair(socat);
  return ms;
}

// A caller of `make` at the opening menu, whose picture is a 1 MB screen; null (and a line
// said) when the menu did not come.
std::unique_ptr<Caller> at_big_menu(LineMaker make) {
  prepare_game = [](GameDir& game) {
    game.write("zrvintro.ans", big_screen());
    user_base player = sample_player("Bench Caller", "Bench", 0);
    write_records(game.path() + "userbase.dat", &player, 1);
  };
  auto c = make();
  prepare_game = nullptr;
  if (!c) return nullptr;
  std::string got;
  if (!to_opening_screen(*c, got, "ZORV ")) {
    std::printf("%-24s could not reach the opening screen\n", c->kind.c_str());
    return nullptr;
  }
  // The key that ends the opening screen brings the opening menu with the big screen;
  // once it is all there, a key the menu does not know asks for the screen again.
  send_all(c->in, " ");
  if (!read_until(c->out, got, "END-OF-SCREEN", 60, got.size()) ||
      !read_until(c->out, got, "selection ? >", 10)) {
    std::printf("%-24s the opening menu did not arrive\n", c->kind.c_str());
    return nullptr;
  }
  return c;
}

// What a caller feels: from the key that asks for a 1 MB screen (a key the opening menu
// does not know, which shows the menu and its screen again) to the screen's last byte,
// next to cat of the same file over the same kind of line, in the same run.
void throughput() {
  struct Line {
    LineMaker make;
    const char* cat_kind;
    double (*cat)(const std::string& dir, const std::string& file);
  };
  const Line lines[] = {
      {stdio_pipes, "a pipe",
       [](const std::string&, const std::string& file) { return cat_to_pipe(file); }},
      {stdio_pty, "a pty",
       [](const std::string&, const std::string& file) { return cat_to_pty(file); }},
      {telnet, "a TCP socket",
       [](const std::string&, const std::string& file) { return cat_to_socket(file); }},
      {serial, "a socat pty pair", cat_to_pty_pair},
      {stdio_pipes_window_drawn, "a pipe",
       [](const std::string&, const std::string& file) { return cat_to_pipe(file); }}};
  for (const Line& line : lines) {
    auto c = at_big_menu(line.make);
    if (!c) continue;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // in the key wait
    double cpu_before = c->zorv->cpu_seconds();
    auto start = Clock::now();
    send_all(c->in, "x");
    const double first_ms = first_byte_ms(c->out, start);
    if (!read_screen(c->out)) {
      std::printf("%-24s the screen did not arrive (exit %d)\n", c->kind.c_str(), c->zorv->wait(1));
      continue;
    }
    double door_ms = ms_since(start);
    double cpu_ms = (c->zorv->cpu_seconds() - cpu_before) * 1000;
    // And the work after the last byte until the door waits for the next key again (the
    // menu's last rows, the local window): what the screen costs in all.
    std::string rest;
    read_until(c->out, rest, "selection ? >", 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double all_cpu_ms = (c->zorv->cpu_seconds() - cpu_before) * 1000;
    const std::string file = c->game->path() + "zrvintro.ans";
    double cat_ms = line.cat(c->game->path(), file);
    std::printf(
        "%-24s 1 MB screen from the key: first byte %4.2f ms, last %6.1f ms (door CPU %5.1f ms, %5.1f ms until the next key wait); cat to %-16s %6.1f ms (cat CPU %5.1f ms); door at %.2f x cat, CPU %.2f x cat's\n",
        c->kind.c_str(), first_ms, door_ms, cpu_ms, all_cpu_ms, line.cat_kind, cat_ms, cat_cpu_ms,
        cat_ms / door_ms, all_cpu_ms / cat_cpu_ms);
  }
}

// A key the opening menu does not know, answered by the menu again: the milliseconds from
// the key to the answer's first text (the clear that starts it), then the answer's screen
// is read to its end. -1 when the answer did not come.
double menu_answer_ms(Caller& c) {
  const auto start = Clock::now();
  send_all(c.in, "x");
  if (!read_to(c.out, "\x1b[2J")) return -1;
  const double ms = ms_since(start);
  return read_screen(c.out) ? ms : -1;
}

// The key typed as soon as the 1 MB screen's last text has come, and the same key after
// the door has waited 300 ms at the menu's prompt, in turns; on every line with the local
// window headless, and on pipes with it drawn on a terminal.
void screenkey(int rounds) {
  std::vector<LineMaker> lines(std::begin(kLines), std::end(kLines));
  lines.push_back(stdio_pipes_window_drawn);
  for (LineMaker make : lines) {
    auto c = at_big_menu(make);
    if (!c) continue;
    std::vector<double> after_screen, idle;
    if (menu_answer_ms(*c) < 0) continue;  // the first screen of the turns
    for (int i = 0; i < rounds; ++i) {
      const double fresh = menu_answer_ms(*c);
      if (fresh < 0) break;
      // The menu's last rows come within milliseconds (they may have come with the
      // screen's end): the next answer's reader passes over them.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      const double rested = menu_answer_ms(*c);
      if (rested < 0) break;
      after_screen.push_back(fresh);
      idle.push_back(rested);
    }
    const double a = median(after_screen), b = median(idle);
    std::printf(
        "%-24s %zu rounds, key to its answer: just after a 1 MB screen median %6.3f ms, idle %6.3f ms (%+.3f ms)\n",
        c->kind.c_str(), after_screen.size(), a, b, a - b);
  }
}

// Letters and backspaces in turn (a letter echoes itself, a backspace "\b \b"), a key at a
// time, each sent once the echo of the one before has come; the milliseconds of each.
std::vector<double> key_echoes(int in, int out, std::string& got, int keys) {
  std::vector<double> ms;
  for (int i = 0; i < keys; ++i) {
    const bool letter = i % 2 == 0;
    const size_t at = got.size();
    const auto start = Clock::now();
    send_all(in, letter ? "a" : "\b");
    if (!read_until(out, got, letter ? "a" : "\b \b", 10, at)) break;
    ms.push_back(ms_since(start));
  }
  return ms;
}

// The floor of a key's echo on a line: a small program already running on the door's end
// (`door_in`, `door_out`), blocking reads and writes, answering each key as the alias
// prompt does. The caller's ends and the process stay for the measurement.
struct RawEchoLine {
  int in = -1, out = -1;
  pid_t echo = -1, socat = -1;
  std::vector<int> fds;  // the caller's ends, closed at the end

  void start(int door_in, int door_out) {
    echo = fork();
    if (echo == 0) {
      raw(door_in);  // a pty's slave, as the door's standard input is put; harmless elsewhere
      set_no_delay(door_out);
      char key;
      while (read(door_in, &key, 1) == 1) {
        const std::string back = key == '\b' ? "\b \b" : std::string(1, key);
        if (write(door_out, back.data(), back.size()) < 0) break;
      }
      _exit(0);
    }
    close(door_in);
    if (door_out != door_in) close(door_out);
  }
  ~RawEchoLine() {
    if (echo > 0) {
      kill(echo, SIGKILL);
      waitpid(echo, nullptr, 0);
    }
    for (int fd : fds) close(fd);
    if (socat > 0) stop_pty_pair(socat);
  }
};

// A raw echo on the kind of line `kind` names (as the Caller makers name them), the
// caller's side made as theirs is; null for a kind it does not know.
std::unique_ptr<RawEchoLine> raw_echo_line(const std::string& kind, const std::string& dir) {
  auto r = std::make_unique<RawEchoLine>();
  if (kind == "stdio (pipes)") {
    int to[2], from[2];
    pipe2(to, O_CLOEXEC);
    pipe2(from, O_CLOEXEC);
    r->in = to[1];
    r->out = from[0];
    r->fds = {to[1], from[0]};
    r->start(to[0], from[1]);
  } else if (kind == "stdio (pty)") {
    int master, slave;
    openpty(&master, &slave, nullptr, nullptr, nullptr);
    fcntl(master, F_SETFD, FD_CLOEXEC);
    r->in = r->out = master;
    r->fds = {master};
    r->start(slave, slave);
  } else if (kind == "telnet") {
    const auto [client, accepted] = loopback_pair();
    r->in = r->out = client;
    r->fds = {client};
    r->start(accepted, accepted);
  } else if (kind == "serial (socat pty pair)") {
    const std::string a = dir + "echo_door_end", b = dir + "echo_caller_end";
    r->socat = start_pty_pair(a, b);
    const int door = open(a.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    const int caller = open(b.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (door < 0 || caller < 0) return nullptr;
    r->in = r->out = caller;
    r->fds = {caller};
    r->start(door, door);
  } else {
    return nullptr;
  }
  return r;
}

// The echo of TDGets at the alias prompt on each line, and beside it, in the same run, a
// raw echo on the same kind of line: what the line itself costs.
void latency(int keys) {
  for (LineMaker make : kLines) {
    auto c = make();
    std::string got;
    if (!c || !to_opening_screen(*c, got, "ZORV ")) continue;
    size_t from = got.size();
    send_all(c->in, "  ");
    if (!read_until(c->out, got, "y/n >", 20, from)) continue;
    send_all(c->in, "y");
    if (!read_until(c->out, got, "for the game >", 20, from)) continue;
    std::vector<double> ms = key_echoes(c->in, c->out, got, keys);
    if (ms.empty()) continue;
    std::vector<double> raw_ms;
    if (auto r = raw_echo_line(c->kind, c->game->path())) {
      std::string raw_got;
      raw_ms = key_echoes(r->in, r->out, raw_got, keys);
    }
    std::sort(ms.begin(), ms.end());
    std::sort(raw_ms.begin(), raw_ms.end());
    std::printf("%-24s %zu keys: median %.3f ms, worst %.3f ms", c->kind.c_str(), ms.size(),
                ms[ms.size() / 2], ms.back());
    if (raw_ms.empty()) {
      std::printf("; raw echo on the same line: no figures\n");
      continue;
    }
    std::printf("; raw echo on the same line: median %.3f ms, worst %.3f ms; zorv %+.3f ms\n",
                raw_ms[raw_ms.size() / 2], raw_ms.back(),
                ms[ms.size() / 2] - raw_ms[raw_ms.size() / 2]);
  }
}

// standard input and output on an accepted TCP socket, as inetd and socat start a door.
std::unique_ptr<Caller> stdio_socket() {
  auto c = std::make_unique<Caller>();
  c->kind = "stdio (TCP socket)";
  const auto [client, accepted] = loopback_pair();
  c->game->door_cfg("GAP", door_settings);
  c->game->door_sys("Bench Caller");
  c->zorv = start_zorv(*c->game, {{0, accepted}, {1, accepted}});
  close(accepted);
  c->in = c->out = client;
  c->fds = {client};
  return c;
}

// One round of the echo: `keys` written one write each, back to back, then the wait
// until `echo` has come; the milliseconds from the first write, or -1.
double echo_round(int in, int out, std::string& got, const std::string& keys,
                  const std::string& echo) {
  const size_t at = got.size();
  const auto start = Clock::now();
  for (char k : keys) send_all(in, std::string(1, k));
  return read_until(out, got, echo, 10, at) ? ms_since(start) : -1;
}

struct EchoFigures {
  std::vector<double> single, pair;
};

// The median, the 99th percentile, the worst, and how many waited longer than 10 ms (a
// delayed acknowledgement is 40 ms on Linux).
std::string echo_summary(std::vector<double>& ms) {
  std::sort(ms.begin(), ms.end());
  const auto stalled = std::count_if(ms.begin(), ms.end(), [](double m) { return m > 10; });
  char out[160];
  std::snprintf(out, sizeof out, "median %.3f, 99%% %6.3f, worst %6.3f ms, %3ld over 10 ms",
                ms[ms.size() / 2], ms[ms.size() * 99 / 100], ms.back(), static_cast<long>(stalled));
  return out;
}

void print_echo(const std::string& what, EchoFigures& f) {
  if (f.single.empty() || f.pair.empty()) {
    std::printf("%-32s no figures\n", what.c_str());
    return;
  }
  std::printf("%-32s a key: %s; two keys together: %s\n", what.c_str(),
              echo_summary(f.single).c_str(), echo_summary(f.pair).c_str());
}

// Letters and backspaces in turn (a backspace echoes "\b \b"), one key at a time and in
// pairs; `keys` of each.
EchoFigures door_echo(Caller& c, std::string& got, int keys) {
  EchoFigures f;
  for (int i = 0; i < keys; ++i) {
    const bool letter = i % 2 == 0;
    const double ms = echo_round(c.in, c.out, got, letter ? "a" : "\b", letter ? "a" : "\b \b");
    if (ms < 0) return f;
    f.single.push_back(ms);
  }
  for (int i = 0; i < keys; i += 2) {
    const bool letters = i % 4 == 0;
    const double ms =
        echo_round(c.in, c.out, got, letters ? "ab" : "\b\b", letters ? "ab" : "\b \b\b \b");
    if (ms < 0) return f;
    f.pair.push_back(ms);
  }
  return f;
}

// A raw echo over a loopback TCP pair: a thread writes back each read as it comes. With
// `no_delay` its socket sends at once, as the door's lines do; without, Nagle's algorithm
// holds a write while an earlier one waits for its acknowledgement.
EchoFigures raw_echo(int keys, bool no_delay) {
  const auto [client, accepted] = loopback_pair();
  if (no_delay) set_no_delay(accepted);
  set_no_delay(client);
  std::thread echo([fd = accepted] {
    char buf[256];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) send_all(fd, std::string(buf, n));
  });
  EchoFigures f;
  std::string got;
  for (int i = 0; i < keys; ++i) f.single.push_back(echo_round(client, client, got, "a", "a"));
  for (int i = 0; i < keys; i += 2) f.pair.push_back(echo_round(client, client, got, "ab", "ab"));
  shutdown(client, SHUT_RDWR);
  echo.join();
  close(client);
  close(accepted);
  return f;
}

// The echo of TDGets at the alias prompt on each TCP line, the caller's client sending
// without delay as a terminal does; beside it, in the same run, the raw echo.
void tcp(int keys) {
  const LineMaker tcp_lines[] = {telnet, stdio_socket};
  for (LineMaker make : tcp_lines) {
    auto c = make();
    std::string got;
    if (!c || !to_opening_screen(*c, got, "ZORV ")) continue;
    set_no_delay(c->in);
    size_t from = got.size();
    send_all(c->in, "  ");
    if (!read_until(c->out, got, "y/n >", 20, from)) continue;
    send_all(c->in, "y");
    if (!read_until(c->out, got, "for the game >", 20, from)) continue;
    EchoFigures door = door_echo(*c, got, keys);
    print_echo("zorv, " + c->kind, door);
    EchoFigures raw = raw_echo(keys, true), nagle = raw_echo(keys, false);
    print_echo("  raw socket echo, TCP_NODELAY", raw);
    print_echo("  raw socket echo, Nagle on", nagle);
  }
}

// The processor time `c` uses over `seconds`, from now.
double cpu_over(Caller& c, int seconds) {
  double before = c.zorv->cpu_seconds();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  return c.zorv->cpu_seconds() - before;
}

void sysop(int seconds) {
  {
    auto c = stdio_pipes();
    std::string got;
    if (to_opening_screen(*c, got, "ZORV ")) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      std::printf("%-40s idle %d s: %.3f s of processor time\n",
                  "caller on pipes, local screen headless", seconds, cpu_over(*c, seconds));
    }
  }
  {
    auto c = std::make_unique<Caller>();
    int master, slave;
    openpty(&master, &slave, nullptr, nullptr, nullptr);
    const std::string tty = ptsname(master);
    close(slave);
    int to[2], from[2];
    pipe2(to, O_CLOEXEC);
    pipe2(from, O_CLOEXEC);
    c->game->door_cfg("GAP", {"LOCAL_CONSOLE=" + tty});
    c->game->door_sys("Bench Caller");
    c->zorv = std::make_unique<Zorv>(c->game->path(), std::vector<std::string>{"door.cfg"},
                                     std::vector<std::pair<int, int>>{{0, to[0]}, {1, from[1]}},
                                     std::vector<std::string>{"TERM=xterm"});
    close(to[0]);
    close(from[1]);
    c->in = to[1];
    c->out = from[0];
    c->fds = {to[1], from[0]};
    std::string got, drawn;
    if (to_opening_screen(*c, got, "ZORV ")) {
      read_for(master, drawn, 500);  // the local screen as the sysop's terminal got it
      close(master);                 // and the sysop's terminal hangs up
      std::this_thread::sleep_for(std::chrono::seconds(1));
      std::printf("%-40s idle %d s: %.3f s of processor time (%zu bytes drawn before)\n",
                  "LOCAL_CONSOLE terminal that hung up", seconds, cpu_over(*c, seconds),
                  drawn.size());
    }
  }
  {
    auto c = stdio_pipes();
    const std::string screen = big_screen();
    for (const char* name : {"ZORVOPEN.ANS", "zorv1.ans", "zorv2.ans", "zorv3.ans"})
      c->game->write(name, screen);
    std::string got;
    if (read_until(c->out, got, kQuery, 20)) {
      send_all(c->in, "\x1b[24;80R");  // and from now on reads nothing
      std::this_thread::sleep_for(std::chrono::seconds(2));
      std::printf("%-40s stalled %d s: %.3f s of processor time\n", "caller who stopped reading",
                  seconds, cpu_over(*c, seconds));
    }
  }
}

// Milliseconds from the ANSI query to the opening screen on a new caller of `make`: the
// caller's terminal answers the query at once, and the probe after it when `answer` is
// not empty. Negative when the screen did not come. `kind` gets the line's name.
double query_to_opening(LineMaker make, const std::string& answer, std::string& kind) {
  auto c = make();
  if (c) kind = c->kind;
  std::string got;
  if (!c || !read_until(c->out, got, kQuery, 20)) return -1;
  auto start = Clock::now();
  send_all(c->in, "\x1b[24;80R");
  if (!answer.empty()) {
    if (!read_until(c->out, got, "\x1b[6n\xC3\xA2\x1b[6n", 20)) return -1;
    send_all(c->in, answer);
  }
  return read_until(c->out, got, "ZORV ", 20) ? ms_since(start) : -1;
}

void charset(int runs) {
  struct Way {
    const char* name;
    const char* setting;
    std::string answer;
  };
  const Way ways[] = {{"CHARSET=CP437 (no probe)", "CHARSET=CP437", ""},
                      {"AUTO, a UTF-8 terminal", "CHARSET=AUTO", "\x1b[3;1R\x1b[3;2R"},
                      {"AUTO, a CP437 terminal", "CHARSET=AUTO", "\x1b[3;1R\x1b[3;3R"},
                      {"AUTO, no answer", "CHARSET=AUTO", ""}};
  for (LineMaker make : kLines) {
    double alone = 0;
    for (const Way& way : ways) {
      door_settings = {way.setting};
      std::vector<double> ms;
      std::string kind;
      for (int i = 0; i < runs; ++i) ms.push_back(query_to_opening(make, way.answer, kind));
      std::sort(ms.begin(), ms.end());
      const double median = ms[ms.size() / 2];
      if (way.setting == std::string("CHARSET=CP437")) alone = median;
      std::printf("%-24s %-26s query to opening screen: median %7.1f ms (%+7.1f ms)\n",
                  kind.c_str(), way.name, median, median - alone);
    }
  }
  door_settings.clear();
}

// From a caller's key to the first and the last byte of the screen it asks for.
struct Arrival {
  double first_ms = -1, last_ms = -1;
  double stream_ms() const { return last_ms - first_ms; }
};

Arrival ask_for_screen(int in, int out) {
  const auto start = Clock::now();
  send_all(in, "x");
  Arrival a;
  a.first_ms = first_byte_ms(out, start);
  if (!read_screen(out)) return Arrival{};
  a.last_ms = ms_since(start);
  return a;
}

// One sender of the big screen on a line: a zorv at its opening menu, or an ideal door.
struct Sender {
  std::string name;
  std::unique_ptr<Caller> zorv;  // null for the ideal door
  std::unique_ptr<IdealDoor> ideal;
  int in = -1, out = -1;
  std::vector<int> fds;
  std::vector<double> first, last, stream, cpu;

  ~Sender() {
    ideal.reset();
    for (int fd : fds) close(fd);
  }
  void measure() {
    const double cpu_before = zorv ? zorv->zorv->cpu_seconds() : 0;
    const Arrival a = ask_for_screen(in, out);
    if (a.last_ms < 0) return;
    std::string rest;
    read_for(out, rest, zorv ? 150 : 20);  // the menu after the screen: the door in its key wait
    first.push_back(a.first_ms);
    last.push_back(a.last_ms);
    stream.push_back(a.stream_ms());
    if (zorv) cpu.push_back((zorv->zorv->cpu_seconds() - cpu_before) * 1000);
  }
};

// zorv (this build's or `program`) on a line of `make`, at the opening menu whose screen is
// the big one; null if it did not get there.
std::unique_ptr<Sender> zorv_sender(LineMaker make, const std::string& name,
                                    const std::string& program) {
  prepare_game = [](GameDir& game) {
    game.write("zrvintro.ans", big_screen());
    user_base player = sample_player("Bench Caller", "Bench", 0);
    write_records(game.path() + "userbase.dat", &player, 1);
  };
  other_zorv = program;
  auto s = std::make_unique<Sender>();
  s->zorv = make();
  prepare_game = nullptr;
  other_zorv.clear();
  std::string got;
  if (!s->zorv || !to_opening_screen(*s->zorv, got, "ZORV ")) return nullptr;
  send_all(s->zorv->in, " ");
  if (!read_until(s->zorv->out, got, "END-OF-SCREEN", 60, got.size()) ||
      !read_until(s->zorv->out, got, "selection ? >", 10))
    return nullptr;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  s->name = name;
  s->in = s->zorv->in;
  s->out = s->zorv->out;
  return s;
}

std::unique_ptr<Sender> ideal_sender(bool telnet) {
  auto s = std::make_unique<Sender>();
  s->name = "ideal door";
  const std::string wire = door_wire_bytes(big_screen(), telnet);
  int door = -1;
  if (telnet) {
    const auto [client, accepted] = loopback_pair();
    s->in = s->out = client;
    door = accepted;
  } else {
    int master, slave;
    openpty(&master, &slave, nullptr, nullptr, nullptr);
    fcntl(master, F_SETFD, FD_CLOEXEC);
    s->in = s->out = master;
    door = slave;
  }
  s->ideal = std::make_unique<IdealDoor>(door, wire);
  close(door);
  s->fds = {s->in};
  return s;
}

// The same screen shown again `runs` times by each sender in turn, so that what disturbs
// the machine falls on all of them alike; medians, and each zorv beside the ideal door.
void stream(int runs, const std::vector<std::string>& others) {
  const double mb = static_cast<double>(door_wire_bytes(big_screen(), false).size()) / (1 << 20);
  const struct {
    LineMaker make;
    bool telnet;
  } lines[] = {{stdio_pty, false}, {telnet, true}};
  for (const auto& line : lines) {
    std::vector<std::unique_ptr<Sender>> senders;
    senders.push_back(zorv_sender(line.make, "zorv", ""));
    for (const std::string& other : others)
      senders.push_back(zorv_sender(line.make, "zorv " + other, other));
    senders.push_back(ideal_sender(line.telnet));
    const char* kind = line.telnet ? "telnet" : "stdio (pty)";
    if (std::find(senders.begin(), senders.end(), nullptr) != senders.end()) {
      std::printf("%-12s a zorv did not reach its opening menu\n", kind);
      continue;
    }
    for (int r = 0; r < runs; ++r)
      for (auto& s : senders) s->measure();
    const Sender& ideal = *senders.back();
    const double ideal_stream = median(ideal.stream), ideal_last = median(ideal.last);
    for (auto& s : senders) {
      const double stream_ms = median(s->stream);
      std::printf(
          "%-12s %s, %zu runs, medians: first byte %5.3f ms, last %6.2f ms, first to last %6.2f ms (%5.2f ms per MB)",
          kind, s->name.c_str(), s->stream.size(), median(s->first), median(s->last), stream_ms,
          stream_ms / mb);
      if (s->zorv)
        std::printf("; CPU %5.2f ms; streams at %.2f x the ideal door, key to last at %.2f x",
                    median(s->cpu), ideal_stream / stream_ms, ideal_last / median(s->last));
      std::printf("\n");
    }
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  signal(SIGPIPE, SIG_IGN);
  std::string what = argc > 1 ? argv[1] : "";
  int n = argc > 2 ? std::atoi(argv[2]) : 0;
  if (what == "idle") {
    idle(n > 0 ? n : 30);
  } else if (what == "throughput") {
    throughput();
  } else if (what == "screenkey") {
    screenkey(n > 0 ? n : 9);
  } else if (what == "latency") {
    latency(n > 0 ? n : 1000);
  } else if (what == "sysop") {
    sysop(n > 0 ? n : 30);
  } else if (what == "charset") {
    charset(n > 0 ? n : 3);
  } else if (what == "tcp") {
    tcp(n > 0 ? n : 1000);
  } else if (what == "stream") {
    stream(n > 0 ? n : 9, std::vector<std::string>(argv + std::min(argc, 3), argv + argc));
  } else {
    std::fprintf(
        stderr,
        "usage: line_bench idle [SECONDS] | throughput | screenkey [ROUNDS] | latency [KEYS] | sysop [SECONDS] | charset [RUNS] | tcp [KEYS] | stream [RUNS] [OTHER_ZORV...]\n");
    return 2;
  }
  return 0;
}
