// Running the real zorv program for a caller, for the end-to-end tests and the
// measurements: a small game directory, the program started on the descriptors the test
// gives it, and reading its output until an expected text shows.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "testsupport/process.h"
#include "testsupport/tmux.h"

// A game directory under /tmp: the installation the build made, with a zorv.cfg for this
// directory, small screens of its own for the opening and the village, the door
// configuration file door.cfg and a drop-file directory node/; removed at the end.
class GameDir {
 public:
  GameDir();
  ~GameDir();
  GameDir(const GameDir&) = delete;
  GameDir& operator=(const GameDir&) = delete;
  // With a final '/'.
  const std::string& path() const { return path_; }
  std::string node() const { return path_ + "node/"; }
  // door.cfg for board type `type` reading node/, with extension lines.
  void door_cfg(const std::string& type, const std::vector<std::string>& extra = {}) const;
  // node/DOOR.SYS for a caller named `name` on COM1 at `baud` with `minutes` left.
  void door_sys(const std::string& name, long baud = 38400, int minutes = 60) const;
  // node/DOOR32.SYS: comm type, handle, the caller's name and alias.
  void door32_sys(int comm_type, int handle, const std::string& name) const;
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  // The aliases and names in userbase.dat.
  std::vector<std::pair<std::string, std::string>> players() const;

 private:
  std::string path_;
};

// The zorv program built with this tree.
const char* zorv_binary();

// zorv started in a game directory.
class Zorv {
 public:
  // Runs `zorv args...` in `dir` in a session of its own (no controlling terminal, so the
  // local screen is headless). `fds` maps child descriptors to the test's descriptors
  // (the child's 0, 1 and 2 default to /dev/null).
  // `env` holds NAME=VALUE settings for its environment.
  Zorv(const std::string& dir, const std::vector<std::string>& args,
       const std::vector<std::pair<int, int>>& fds, const std::vector<std::string>& env = {});
  // Runs it as a board that forks a pty does: the pty is its standard input, output and
  // error and its controlling terminal, 80 x 25, in `mode` when given. `master` gets the
  // board's end.
  static std::unique_ptr<Zorv> on_pty(const std::string& dir, const std::vector<std::string>& args,
                                      int& master, const std::vector<std::string>& env = {},
                                      const termios* mode = nullptr);
  // A board's command line `command`, run by /bin/sh -c the way boards and inetd start a
  // door: with `fds` as the constructor maps them, or on a pty as on_pty. The process
  // waited for is the shell.
  static std::unique_ptr<Zorv> shell(const std::string& command,
                                     const std::vector<std::pair<int, int>>& fds);
  static std::unique_ptr<Zorv> shell_on_pty(const std::string& command, int& master);
  ~Zorv();
  Zorv(const Zorv&) = delete;
  Zorv& operator=(const Zorv&) = delete;
  // Waits for the end (at most `seconds`, then SIGKILL and -1); the exit code.
  int wait(int seconds = 20);
  pid_t pid() const { return pid_; }
  // User plus system processor time so far, in seconds; after the end, the whole run's.
  double cpu_seconds() const;

 private:
  Zorv() = default;
  // Reaps the child, keeping its status and processor time; false while it runs.
  bool reap(int options);
  pid_t pid_ = -1;
  int status_ = -1;
  double ended_cpu_seconds_ = 0;
};
