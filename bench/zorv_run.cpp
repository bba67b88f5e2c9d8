/*
 * Builds a throwaway game directory and runs the zorv program in it as a child process. The
 * constructor lays down the installation, a sample configuration and small screens; the caller
 * then adds the drop files that describe the line and the player, and starts the program with that
 * directory. Afterwards the files the game left can be read back, and the child's processor time
 * can be taken while it runs.
 */
#include "bench/zorv_run.h"


#include <fcntl.h>
#include <strings.h>
#include <poll.h>
#include <signal.h>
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

// Ends each line with CR LF, the last one included, as DOS text files do.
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

// A record's text field may fill its whole array with no terminating zero, so the search for the
// end is bounded by n.
std::string field(const char* f, size_t n) { return std::string(f, strnlen(f, n)); }

// The installation the build made (story sets, monsters, texts), without the files that
// GameDir puts in place of their own.
void copy_installation(const std::string& to) {
  namespace fs = std::filesystem;
  // With an error code the calls do not throw: if the data directory cannot be opened, the loop
  // has no entries and nothing is copied.
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(ZORV_DATA_DIR, ec)) {
    std::string name = e.path().filename().string();
    // Names are compared without regard to case, because on a case-sensitive file system a
    // differently spelled copy would otherwise sit beside the one GameDir writes.
    bool replaced = strcasecmp(name.c_str(), "zorv.cfg") == 0;
    for (const auto& [screen, text] : kScreens) replaced = replaced || strcasecmp(name.c_str(), screen) == 0;
    if (e.is_regular_file() && !replaced) fs::copy_file(e.path(), to + name, ec);
  }
}

}  // namespace

const char* zorv_binary() { return ZORV_BINARY; }

// path_ is taken from dir_, so dir_ has to be initialised first. The node directory is made here
// because write() opens files without creating directories, and the drop files go into it.
GameDir::GameDir() : path_(dir_.prefix()) {
  std::filesystem::create_directory(node());
  copy_installation(path_);
  config c = sample_config(path_);
  write_records(path_ + "zorv.cfg", &c, 1);
  for (const auto& [name, text] : kScreens) write(name, text);
}

// Five fixed lines come first, with the node directory as the second; extra settings such as
// CONNECTION= follow them.
void GameDir::door_cfg(const std::string& type, const std::vector<std::string>& extra) const {
  std::vector<std::string> lines = {type, node(), "Line Test BBS", "Sam Sysop", "0"};
  lines.insert(lines.end(), extra.begin(), extra.end());
  write("door.cfg", dos(lines));
}

void GameDir::door_sys(const std::string& name, long baud) const {
  const std::pair<size_t, std::string> used[] = {
      {1, "COM1:"}, {2, std::to_string(baud)}, {4, "1"}, {10, name}, {11, "Testville"},
      {12, "555-0100"}, {15, "30"}, {19, "60"}, {20, "GR"}, {36, name},
  };
  std::vector<std::string> l(36);
  for (const auto& [line, text] : used) l[line - 1] = text;
  write("node/DOOR.SYS", dos(l));
}

void GameDir::door32_sys(int comm_type, int handle, const std::string& name) const {
  std::vector<std::string> l = {std::to_string(comm_type), std::to_string(handle), "38400", "Test BBS 1.0", "1",
                                name, name, "30", "60", "1", "1"};
  std::string text;
  for (const std::string& s : l) text += s + "\n";  // as Linux boards write it
  write("node/door32.sys", text);
}

void GameDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream(path_ + name, std::ios::binary) << bytes;
}

// A failed read is not reported here, so a caller cannot tell it from the content alone.
std::string GameDir::read(const std::string& name) const {
  std::string bytes;
  read_whole_file(path_ + name, bytes);
  return bytes;
}

// Each pair holds the alias first and the name second, in the order of the records in the file.
std::vector<std::pair<std::string, std::string>> GameDir::players() const {
  std::vector<user_base> users;
  read_records(path_ + "userbase.dat", users);
  std::vector<std::pair<std::string, std::string>> out;
  for (const user_base& u : users) out.emplace_back(field(u.alias, sizeof u.alias), field(u.name, sizeof u.name));
  return out;
}

namespace {
// The program's own path goes in front as argv[0], so args holds just what follows it.
std::vector<std::string> zorv_argv(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {zorv_binary()};
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}
}  // namespace

Zorv::Zorv(const std::string& dir, const std::vector<std::string>& args, const std::vector<std::pair<int, int>>& fds)
    : ChildProcess(dir, zorv_argv(args), fds) {}

double Zorv::cpu_seconds() const {
  std::ifstream in("/proc/" + std::to_string(pid()) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The second field is the program name in parentheses and may itself contain spaces or
  // parentheses, so counting starts after the last ')' and the space behind it. The first word
  // read is therefore field 3.
  std::istringstream rest(text.substr(text.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  // Fields 14 and 15 are user and system time in clock ticks: 150 and 50 at 100 ticks a second
  // give 2.0 seconds. The child must not have been reaped yet, as its /proc entry goes with it.
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

