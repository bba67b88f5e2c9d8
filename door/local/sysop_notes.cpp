#include "door/local/sysop_notes.h"

#include <sys/stat.h>

#include <cstdio>

#include "console/screen.h"
#include "console/ui.h"
#include "door/line/connection.h"
#include "door/line/line_choice.h"
#include "door/local/local_console.h"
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
  for (char c : text) {
    if (c == '\n') UIPutc(10);
    UIPutc(c == '\n' ? 13 : static_cast<unsigned char>(c));
  }
  UIRefresh();
}

}  // namespace

void board_log_line(std::string_view text) {
  if (is_callers_line(2)) return;
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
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
  if (!local_screen_is_drawn()) board_log_line(text);
}

void startup_error_line(std::string_view text) {
  close_local_console();
  board_log_line(text);
}
