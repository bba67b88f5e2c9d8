// Running the real zorv program for a caller, for the end-to-end tests and the
// measurements: a small game directory, the program started on the descriptors the test
// gives it, and reading its output until an expected text shows.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "testsupport/process.h"
#include "testsupport/temp_dir.h"

// A game directory under /tmp: the installation the build made, with a zorv.cfg for this
// directory, small screens of its own for the opening and the village, the door
// configuration file door.cfg and a drop-file directory node/; removed at the end.
class GameDir {
 public:
  GameDir();
  // With a final '/'.
  const std::string& path() const { return path_; }
  std::string node() const { return path_ + "node/"; }
  // door.cfg for board type `type` reading node/, with extension lines.
  void door_cfg(const std::string& type, const std::vector<std::string>& extra = {}) const;
  // node/DOOR.SYS for a caller named `name` on COM1 at `baud`.
  void door_sys(const std::string& name, long baud = 38400) const;
  // node/DOOR32.SYS: comm type, handle, the caller's name and alias.
  void door32_sys(int comm_type, int handle, const std::string& name) const;
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  // The aliases and names in userbase.dat.
  std::vector<std::pair<std::string, std::string>> players() const;

 private:
  TempDir dir_{"line"};
  std::string path_;
};

// The zorv program built with this tree.
const char* zorv_binary();

// zorv started in a game directory.
class Zorv : public ChildProcess {
 public:
  // Runs `zorv args...` in `dir` in a session of its own (no controlling terminal, so the
  // local screen is headless). `fds` maps child descriptors to the test's descriptors
  // (the child's 0, 1 and 2 default to /dev/null).
  Zorv(const std::string& dir, const std::vector<std::string>& args, const std::vector<std::pair<int, int>>& fds);
  // User plus system processor time so far, in seconds.
  double cpu_seconds() const;
};
