#include "door/local/local_console.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "console/screen.h"
#include "console/ui.h"
#include "door/line/line_choice.h"
#include "door/local/sysop_notes.h"
#include "door/local/window_backlog.h"
#include "door/state.h"

namespace {

// The backend the door made for itself lives in td.resources for the program.
std::unique_ptr<console::Backend>& own_backend = td.resources.backend;
bool& own_is_terminal = td.resources.backend_is_terminal;

// The device number of the process's controlling terminal (field 7 of /proc/self/stat),
// 0 for none. A descriptor opened from /dev/tty reports the device of /dev/tty itself
// (5:0), never the real terminal, so its own fstat cannot tell which terminal it is.
dev_t controlling_terminal_device() {
  FILE* f = std::fopen("/proc/self/stat", "r");
  if (f == nullptr) return 0;
  char buf[1024];
  size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[n] = '\0';
  const char* after_name = std::strrchr(buf, ')');  // the program name may hold spaces
  int tty_nr = 0;
  if (after_name == nullptr || std::sscanf(after_name + 1, " %*c %*d %*d %*d %d", &tty_nr) != 1)
    return 0;
  return static_cast<dev_t>(static_cast<unsigned>(tty_nr));
}

// The controlling terminal, unless the caller is on it. A board that starts the door on
// a pty makes that pty its standard input, output and controlling terminal at once.
bool controlling_terminal_is_free(const LineChoice& line) {
  const dev_t tty = controlling_terminal_device();
  if (tty == 0) return false;
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  for (int own : {0, 1})
    if (line.kind == LineKind::kStdio && char_device_of(own) == tty) return false;
  if (line.kind == LineKind::kTelnet) return char_device_of(line.fd) != tty;
  if (line.kind == LineKind::kSerial) {
    struct stat dev;
    return stat(line.device.c_str(), &dev) != 0 || dev.st_rdev != tty;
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
    if (!own_backend) board_log_line("zorv: local console " + path + ": " + err + "\n");
  }
  if (!own_backend) open_headless();
  ui.backend = own_backend.get();
}

int local_console_wait_fd() {
  if (ui.backend == nullptr) return -1;
  const int fd = ui.backend->input_fd();
  if (fd < 0 || ui.backend != own_backend.get() || !own_is_terminal) return fd;
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
    open_headless();  // the terminal is given back as its backend goes; the cells stay
    ui.backend = own_backend.get();
    return -1;
  }
  return fd;
}

bool local_keyboard_gone() {
  return own_backend != nullptr && ui.backend == own_backend.get() && !own_is_terminal;
}

bool local_console_is_own() { return own_backend != nullptr && ui.backend == own_backend.get(); }

bool local_console_is_shown() { return local_console_is_own() && own_is_terminal; }

bool local_console_has_keyboard() {
  if (ui.backend == nullptr) return false;
  if (ui.backend == own_backend.get()) return own_is_terminal;
  auto* headless = dynamic_cast<console::HeadlessBackend*>(ui.backend);
  return headless == nullptr || headless->key_waiting();
}

void close_local_console() {
  if (!own_backend) return;
  window_catch_up();  // the cells stay for whoever looks at them after
  if (ui.backend == own_backend.get()) ui.backend = nullptr;
  own_backend.reset();
  own_is_terminal = false;
}

void leave_local_console_to_shell() {
  if (!own_is_terminal || ui.backend != own_backend.get()) return;
  // The screen library's goodbye would draw on the shell's terminal and set its mode: the
  // backend is kept, untouched, until the program ends.
  static_cast<void>(own_backend.release());
  open_headless();
  ui.backend = own_backend.get();
}
