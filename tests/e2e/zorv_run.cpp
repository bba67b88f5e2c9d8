/*
 * Builds a throwaway game directory and runs the zorv binary in it as a child process, on chosen
 * descriptors, on a pty, or behind /bin/sh. GameDir lays down the installation and writes the
 * door's input files, which have to be in place before a Zorv is started. Each way of starting
 * forks, lets the child run into exec_in, which never returns, and leaves the parent holding the
 * pid. A status_ of -1 means the child has not been reaped; reap alone changes it, and wait,
 * cpu_seconds and the destructor choose their path by it.
 */
#include "tests/e2e/zorv_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <strings.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "records/field.h"
#include "records/record_file.h"
#include "records/record_samples.h"
#include "records/records.h"

#ifndef ZORV_BINARY
#define ZORV_BINARY "zorv"
#endif
#ifndef ZORV_DATA_DIR
#define ZORV_DATA_DIR "data/game"
#endif

namespace {

// The last line gets its CR LF too, and an empty string still becomes a line of its own, which
// door_sys needs to keep its line numbers right.
std::string dos(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

// The screens the opening and the village show, kept small.
const std::pair<const char*, const char*> kScreens[] = {
    {"ZORVOPEN.ANS", "\x1b[1;33mZORV opening\x1b[0m\r\n"},
    {"zorv1.ans", "\x1b[1;32mZORV one\x1b[0m\r\n"},
    {"zorv2.ans", "\x1b[1;36mZORV two\x1b[0m\r\n"},
    {"zorv3.ans", "\x1b[1;35mZORV three\x1b[0m\r\n"},
    {"ZORVOPEN.asc", "ZORV opening plain\r\n"},
    {"zrvintro.ans", "\x1b[0;32m(I)nstructions (P)lay\r\n"},
    {"zrvintro.asc", "(I)nstructions (P)lay\r\n"},
    {"zorvmen1.ans", "\x1b[0;32mThe village square\r\n"},
    {"zorvmen1.asc", "The village square\r\n"},
    {"zorvint.txt", "How to play Zorv.\r\n"},
};

// strnlen stops at the first NUL or after n bytes, so a field filled to its last byte without a
// terminator is not read past its end.
std::string field(const char* f, size_t n) { return std::string(f, strnlen(f, n)); }

// The installation the build made (story sets, monsters, texts), without the files that
// GameDir puts in place of their own.
void copy_installation(const std::string& to) {
  namespace fs = std::filesystem;
  // Through ec, a data directory that cannot be opened gives an empty loop instead of an
  // exception.
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(ZORV_DATA_DIR, ec)) {
    std::string name = e.path().filename().string();
    // Names are compared without regard to case because Linux would keep both spellings: an
    // installed ZORVMEN1.ANS would otherwise stand beside the small zorvmen1.ans.
    bool replaced = strcasecmp(name.c_str(), "zorv.cfg") == 0;
    for (const auto& [screen, text] : kScreens)
      replaced = replaced || strcasecmp(name.c_str(), screen) == 0;
    if (e.is_regular_file() && !replaced) fs::copy_file(e.path(), to + name, ec);
  }
}

}  // namespace

const char* zorv_binary() { return ZORV_BINARY; }

GameDir::GameDir() {
  // A writable array, since mkdtemp puts the name it picked over the six X's.
  char pattern[] = "/tmp/zorv-line-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
  path_ = std::string(pattern) + "/";
  std::filesystem::create_directory(node());
  copy_installation(path_);
  config c = sample_config(path_);
  write_records(path_ + "zorv.cfg", &c, 1);
  for (const auto& [name, text] : kScreens) write(name, text);
}

GameDir::~GameDir() {
  std::error_code ec;
  // The error_code form does not throw for a file system error, which would end the program if it
  // escaped a destructor.
  std::filesystem::remove_all(path_, ec);
}

void GameDir::door_cfg(const std::string& type, const std::vector<std::string>& extra) const {
  std::vector<std::string> lines = {type, node(), "Line Test BBS", "Sam Sysop", "0"};
  lines.insert(lines.end(), extra.begin(), extra.end());
  write("door.cfg", dos(lines));
}

void GameDir::door_sys(const std::string& name, long baud, int minutes) const {
  const std::pair<size_t, std::string> used[] = {
      {1, "COM1:"},      {2, std::to_string(baud)},
      {4, "1"},          {10, name},
      {11, "Testville"}, {12, "555-0100"},
      {15, "30"},        {19, std::to_string(minutes)},
      {20, "GR"},        {36, name},
  };
  std::vector<std::string> l(36);
  for (const auto& [line, text] : used) l[line - 1] = text;
  write("node/DOOR.SYS", dos(l));
}

void GameDir::door32_sys(int comm_type, int handle, const std::string& name) const {
  std::vector<std::string> l = {std::to_string(comm_type),
                                std::to_string(handle),
                                "38400",
                                "Test BBS 1.0",
                                "1",
                                name,
                                name,
                                "30",
                                "60",
                                "1",
                                "1"};
  std::string text;
  for (const std::string& s : l) text += s + "\n";  // as Linux boards write it
  write("node/door32.sys", text);
}

void GameDir::write(const std::string& name, const std::string& bytes) const {
  // The stream is a temporary, closed at the end of this statement, so a program started next
  // finds the bytes in the file. An existing file is replaced.
  std::ofstream(path_ + name, std::ios::binary) << bytes;
}

std::string GameDir::read(const std::string& name) const {
  std::string bytes;
  read_whole_file(path_ + name, bytes);
  return bytes;
}

std::vector<std::pair<std::string, std::string>> GameDir::players() const {
  std::vector<user_base> users;
  read_records(path_ + "userbase.dat", users);
  std::vector<std::pair<std::string, std::string>> out;
  for (const user_base& u : users)
    out.emplace_back(field(u.alias, sizeof u.alias), field(u.name, sizeof u.name));
  return out;
}

namespace {

// In the child: the directory, the environment, then the program.
[[noreturn]] void exec_in(const std::string& dir, std::vector<std::string> argv_s,
                          const std::vector<std::string>& env) {
  // The pointers lead into argv_s, this function's own copy, so it must not grow or shrink once
  // they are taken.
  std::vector<char*> argv;
  for (std::string& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The directory changes before execv, so a relative program path is looked up from `dir`; execv
  // does not search PATH.
  if (chdir(dir.c_str()) != 0) _exit(127);
  // The final 0 keeps a value already inherited; an entry in `env` still replaces it, being set
  // afterwards.
  setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
  // putenv keeps the pointer it is given, so each setting needs a copy of its own that lasts until
  // the exec.
  for (const std::string& e : env) putenv(strdup(e.c_str()));
  execv(argv[0], argv.data());
  // _exit skips the exit handlers and stdio buffers copied from the test process, which would
  // otherwise run or be flushed twice.
  _exit(127);
}

[[noreturn]] void exec_zorv(const std::string& dir, const std::vector<std::string>& args,
                            const std::vector<std::string>& env) {
  std::vector<std::string> argv_s = {zorv_binary()};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  exec_in(dir, argv_s, env);
}

// A board's command line, run by the shell as boards and inetd do.
[[noreturn]] void exec_shell(const std::string& command) {
  exec_in("/", {"/bin/sh", "-c", command}, {});
}

// In the child of a fork: a session of its own, `fds` in place and /dev/null elsewhere
// on 0, 1 and 2.
void set_up_descriptors(const std::vector<std::pair<int, int>>& fds) {
  setsid();
  int null_fd = open("/dev/null", O_RDWR);
  // Move the test's descriptors out of the way first, so a mapping never overwrites one
  // that a later mapping still needs.
  std::vector<std::pair<int, int>> moved;
  // With {0, 1} and {1, 0} the parent's 1 and 0 are first copied to, say, 100 and 101, then put on
  // 0 and 1, a clean swap. The copies close at exec, while the dup2 results stay open because dup2
  // does not pass on the close-on-exec flag.
  for (auto [child, parent] : fds) moved.emplace_back(child, fcntl(parent, F_DUPFD_CLOEXEC, 100));
  for (int fd : {0, 1, 2}) dup2(null_fd, fd);
  for (auto [child, parent] : moved) dup2(parent, child);
}

}  // namespace

std::unique_ptr<Zorv> Zorv::on_pty(const std::string& dir, const std::vector<std::string>& args,
                                   int& master, const std::vector<std::string>& env,
                                   const termios* mode) {
  std::unique_ptr<Zorv> z(new Zorv());
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  // forkpty itself gives the child a new session, the pty as controlling terminal and the pty on
  // 0, 1 and 2, so set_up_descriptors is not called here.
  z->pid_ = forkpty(&master, nullptr, mode, &size);
  if (z->pid_ == 0) exec_zorv(dir, args, env);
  // Without this flag a child started later would inherit the board's end, and closing it in the
  // test would no longer hang up the line.
  fcntl(master, F_SETFD, FD_CLOEXEC);
  return z;
}

Zorv::Zorv(const std::string& dir, const std::vector<std::string>& args,
           const std::vector<std::pair<int, int>>& fds, const std::vector<std::string>& env) {
  pid_ = fork();
  // The parent leaves here; the child never returns from the constructor, as exec_zorv ends in
  // exec or _exit.
  if (pid_ != 0) return;
  set_up_descriptors(fds);
  exec_zorv(dir, args, env);
}

std::unique_ptr<Zorv> Zorv::shell(const std::string& command,
                                  const std::vector<std::pair<int, int>>& fds) {
  std::unique_ptr<Zorv> z(new Zorv());
  z->pid_ = fork();
  if (z->pid_ == 0) {
    set_up_descriptors(fds);
    exec_shell(command);
  }
  return z;
}

std::unique_ptr<Zorv> Zorv::shell_on_pty(const std::string& command, int& master) {
  std::unique_ptr<Zorv> z(new Zorv());
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  z->pid_ = forkpty(&master, nullptr, nullptr, &size);
  if (z->pid_ == 0) exec_shell(command);
  fcntl(master, F_SETFD, FD_CLOEXEC);
  return z;
}

Zorv::~Zorv() {
  // The pid_ > 0 test matters after a failed fork: kill with -1 would signal every process the
  // user may signal. A reaped child is left alone, since its pid may belong to another process by
  // now.
  if (status_ == -1 && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

int Zorv::wait(int seconds) {
  if (status_ != -1) return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  // Polls every 10 ms, so the default 20 seconds is 2000 tries. Death by a signal gives -1, just
  // as a timeout does.
  for (int i = 0; i < seconds * 100; ++i) {
    if (reap(WNOHANG)) return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid_, SIGKILL);
  // Blocks until the killed child is gone, so its status and processor time are kept and a later
  // wait answers from status_.
  reap(0);
  return -1;
}

bool Zorv::reap(int options) {
  int st;
  rusage used{};
  // With WNOHANG, wait4 returns 0 while the child runs. The usage it fills in also covers
  // descendants the child has waited for, such as a door run by the shell.
  if (wait4(pid_, &st, options, &used) != pid_) return false;
  status_ = st;
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  ended_cpu_seconds_ = seconds(used.ru_utime) + seconds(used.ru_stime);
  return true;
}

double Zorv::cpu_seconds() const {
  if (status_ != -1) return ended_cpu_seconds_;
  // The scheduler's own count of each thread's time on a processor, in nanoseconds:
  // finer than the clock ticks of /proc/PID/stat, which only show hundredths of a second.
  long long ns = 0;
  std::error_code ec;
  for (const auto& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/task", ec)) {
    // A thread that ends between the listing and this read adds nothing. Threads at 1500000000 and
    // 250000000 ns give 1.75 seconds.
    std::ifstream in(task.path() / "schedstat");
    long long thread_ns = 0;
    if (in >> thread_ns) ns += thread_ns;
  }
  return static_cast<double>(ns) / 1e9;
}
