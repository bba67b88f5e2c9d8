#include "door/local_console.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "console/screen.h"
#include "console/ui.h"
#include "door/line_choice.h"
#include "door/state.h"

namespace {

// The backend the door made for itself lives in td.resources for the program.
std::unique_ptr<console::Backend>& own_backend = td.resources.backend;
bool& own_is_terminal = td.resources.backend_is_terminal;

bool same_device(dev_t rdev, int fd) {
  struct stat st;
  return fd >= 0 && fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == rdev;
}

// The controlling terminal, unless the caller is on it.
bool controlling_terminal_is_free(const LineChoice& line) {
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0;
  ::close(fd);
  if (!ok) return false;
  if (line.kind == LineKind::kStdio) return !same_device(st.st_rdev, 0) && !same_device(st.st_rdev, 1);
  if (line.kind == LineKind::kSerial) {
    struct stat dev;
    return stat(line.device.c_str(), &dev) != 0 || dev.st_rdev != st.st_rdev;
  }
  return true;
}

// The terminal to draw on: a path, "" for the door's own standard input and output, or
// nothing (headless).
bool terminal_for_this_run(std::string& path) {
  if (!td.local_console.empty()) {
    path = td.local_console;
    return true;
  }
  if (!remote_mode()) {
    path.clear();
    return isatty(0) && isatty(1);
  }
  path = "/dev/tty";
  return controlling_terminal_is_free(choose_line());
}

void open_headless() {
  own_backend = std::make_unique<console::HeadlessBackend>();
  own_is_terminal = false;
}

}  // namespace

void open_local_console() {
  if (ui.backend != nullptr) return;
  std::string path;
  if (terminal_for_this_run(path)) {
    std::string err;
    own_backend = console::make_terminal_backend(path, err);
    own_is_terminal = own_backend != nullptr;
    // An unusable terminal must not keep the caller out: the run goes on headless.
    if (!own_backend) std::fprintf(stderr, "zorv: local console %s: %s\n", path.c_str(), err.c_str());
  }
  if (!own_backend) open_headless();
  ui.backend = own_backend.get();
}

bool local_console_has_keyboard() {
  if (ui.backend == nullptr) return false;
  if (ui.backend == own_backend.get()) return own_is_terminal;
  auto* headless = dynamic_cast<console::HeadlessBackend*>(ui.backend);
  return headless == nullptr || headless->key_waiting();
}

void close_local_console() {
  if (!own_backend) return;
  if (ui.backend == own_backend.get()) ui.backend = nullptr;
  own_backend.reset();
  own_is_terminal = false;
}
