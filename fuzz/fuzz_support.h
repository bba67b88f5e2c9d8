// What the fuzz targets share: a check that stops the run with the failed condition, a
// private working directory, and the door's headless local screen, scripted caller and
// fake clock, reset before every input so that one input never depends on the last.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "console/screen.h"
#include "console/ui.h"
#include "door/clock.h"
#include "door/exit.h"
#include "door/line/connection.h"
#include "door/state.h"
#include "door/testing/capture_connection.h"
#include "door/testing/fake_clock.h"

// A property the target states beyond "no crash"; a failure is a finding like a crash.
#define FUZZ_CHECK(cond)                                                                   \
  do {                                                                                     \
    if (!(cond)) {                                                                         \
      std::fprintf(stderr, "FUZZ_CHECK failed: %s at %s:%d\n", #cond, __FILE__, __LINE__); \
      std::abort();                                                                        \
    }                                                                                      \
  } while (0)

// A fresh directory for the whole run, removed when the fuzzer ends normally. It is in
// /dev/shm when that can take it: every rewrite is flushed to disk, which costs nothing
// in memory. Made the current directory only for a call (InDir): libFuzzer's own paths
// are relative to the directory it was started in.
class WorkDir {
 public:
  WorkDir() {
    std::string pattern =
        access("/dev/shm", W_OK) == 0 ? "/dev/shm/zorv-fuzz-XXXXXX" : "/tmp/zorv-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern + "/";
  }
  ~WorkDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // Ends with '/'.
  const std::string& path() const { return path_; }
  void write(const std::string& name, std::string_view bytes) const {
    std::ofstream(path_ + name, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  void remove(const std::string& name) const {
    std::error_code ec;
    std::filesystem::remove(path_ + name, ec);
  }

 private:
  std::string path_;
};

// The current directory is `dir` while this lives (zorv.cfg, questry.dat are read there).
class InDir {
 public:
  explicit InDir(const WorkDir& dir) {
    if (getcwd(old_, sizeof old_) == nullptr || chdir(dir.path().c_str()) != 0) std::abort();
  }
  ~InDir() {
    if (chdir(old_) != 0) std::abort();
  }
  InDir(const InDir&) = delete;
  InDir& operator=(const InDir&) = delete;

 private:
  char old_[4096];
};

// The local screen and the caller the door talks to while a target runs.
struct DoorRig {
  console::HeadlessBackend local;
  CaptureConnection caller;
  FakeClock clock{1700000000};

  // The door's state as at start-up, in local mode, with nothing queued.
  void reset() {
    reset_door_state();
    UIReset();
    reset_exit_routines();
    clock = FakeClock(1700000000);
    set_clock(&clock);
    local = console::HeadlessBackend{};
    caller = CaptureConnection{};
    ui.backend = &local;
    local.clock = [this] { return clock.now_ms; };
    caller.clock = [this] { return clock.now_ms; };
    td.timeon_ms = clock.now_ms;
  }
  // The caller on the capturing connection (remote mode).
  void remote() {
    td.TDBaudRate = 2400;
    td.connection = &caller;
  }
};

// The cursor of the local screen is on the 80 x 25 screen.
inline bool cursor_on_screen() {
  return UICursorRow() >= 1 && UICursorRow() <= console::kRows && UICursorColumn() >= 1 &&
         UICursorColumn() <= console::kCols;
}

// The input as a string, and a byte taken off its front (0 when empty).
inline std::string_view input_of(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}
inline unsigned take_byte(std::string_view& in) {
  if (in.empty()) return 0;
  unsigned b = static_cast<unsigned char>(in.front());
  in.remove_prefix(1);
  return b;
}
