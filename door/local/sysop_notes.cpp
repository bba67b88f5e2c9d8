#include "door/local/sysop_notes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "console/screen.h"
#include "console/ui.h"
#include "door/line/connection.h"
#include "door/line/line_choice.h"
#include "door/local/local_console.h"
#include "door/local/sysop_log.h"
#include "door/local/window_backlog.h"
#include "door/state.h"

namespace {

// The same open file: one terminal (by device), or one pipe, socket or file (by inode).
bool same_file(int a, int b) {
  struct stat sa, sb;
  if (a < 0 || b < 0 || fstat(a, &sa) != 0 || fstat(b, &sb) != 0) return false;
  if (S_ISCHR(sa.st_mode) && S_ISCHR(sb.st_mode)) return sa.st_rdev == sb.st_rdev;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool is_device(int fd, const std::string& path) {
  struct stat sf, sp;
  return fstat(fd, &sf) == 0 && stat(path.c_str(), &sp) == 0 && S_ISCHR(sf.st_mode) &&
         sf.st_rdev == sp.st_rdev;
}

void show_on_local_screen(std::string_view text) {
  window_catch_up();
  for (char c : text) {
    if (c == '\n') UIPutc(10);
    UIPutc(c == '\n' ? 13 : static_cast<unsigned char>(c));
  }
  UIRefresh();
}

// What a terminal shows of a message: UTF-8 (as the local screen draws), CR LF line ends.
std::string terminal_text(std::string_view text) {
  std::string out;
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b == '\n')
      out += "\r\n";
    else if (b < 0x80)
      out += c;
    else
      console::append_utf8(out, console::cp437_to_unicode(b));
  }
  return out;
}

// The LOCAL_CONSOLE terminal while the door does not draw on it (before the local screen
// is opened, after it is given back, or when it could not be opened): the text is written
// to it as it is. A terminal nobody reads loses it rather than holding the door up.
void write_to_console_terminal(std::string_view text) {
  if (td.local_console.empty()) return;
  const int fd = ::open(td.local_console.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  if (!is_callers_line(fd)) {
    const std::string out = terminal_text(text);
    if (::write(fd, out.data(), out.size()) < 0) {
      // lost, as a screen nobody reads loses it; the log keeps it
    }
  }
  ::close(fd);
}

}  // namespace

void board_error_output(std::string_view text) {
  if (is_callers_line(2)) return;
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void board_log_line(std::string_view text) {
  board_error_output(text);
  if (local_screen_is_drawn())
    show_on_local_screen(text);
  else
    write_to_console_terminal(text);
  sysop_log(text);
}

bool is_callers_line(int fd) {
  if (td.connection != nullptr)
    return same_file(fd, td.connection->input_fd()) || same_file(fd, td.connection->output_fd());
  if (!td.caller_expected) return false;
  const LineChoice line = line_for_setting();
  switch (line.kind) {
    case LineKind::kStdio: return same_file(fd, 0) || same_file(fd, 1);
    case LineKind::kTelnet: return same_file(fd, line.fd);
    case LineKind::kSerial: return is_device(fd, line.device);
    case LineKind::kConnect:  // a socket of the door's own, not made yet
    case LineKind::kNone: break;
  }
  return false;
}

bool local_screen_is_drawn() {
  return ui.backend != nullptr && dynamic_cast<console::HeadlessBackend*>(ui.backend) == nullptr;
}

void local_console_note(std::string_view text) {
  show_on_local_screen(text);
  if (!local_screen_is_drawn()) {
    board_error_output(text);
    write_to_console_terminal(text);
  }
  sysop_log(text);
}

void startup_error_line(std::string_view text) {
  close_local_console();
  board_log_line(text);
}
