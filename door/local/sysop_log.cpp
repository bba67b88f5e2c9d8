#include "door/local/sysop_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "console/screen.h"
#include "door/clock.h"
#include "door/local/sysop_notes.h"
#include "door/state.h"

namespace {

// "2026-12-26 01:05:09 node 3 [Ann Teller] ", from the door's clock and the drop file.
std::string line_head() {
  std::tm now = clock_now().local_time();
  char when[32];
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &now);
  const bool known = !td.TDUserName.empty();
  return std::string(when) + " node " + (known ? std::to_string(td.TDNode) : "-") + " [" +
         (known ? td.TDUserName : "-") + "] ";
}

// One line of a message in UTF-8 without its outer blanks, and without the bells and
// carriage returns meant for a terminal; other control bytes become their glyphs.
std::string log_text(std::string_view line) {
  std::string out;
  for (char c : line) {
    const auto b = static_cast<unsigned char>(c);
    if (b == '\a' || b == '\r') continue;
    if (b >= 0x20 && b < 0x80)
      out += c;
    else
      console::append_utf8(out, console::cp437_to_unicode(b));
  }
  const size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return out.substr(first, out.find_last_not_of(' ') + 1 - first);
}

// The whole of `bytes` in one write, the file opened afresh (a FIFO without a reader, or a
// file on a full disk, fails at once instead of holding the call up). 0 or the errno.
int append_once(const std::string& path, const std::string& bytes) {
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
  if (fd < 0) return errno;
  const ssize_t n = ::write(fd, bytes.data(), bytes.size());
  const int error = n < 0 ? errno : static_cast<size_t>(n) == bytes.size() ? 0 : ENOSPC;
  ::close(fd);
  return error;
}

void say_the_log_failed(const std::string& path, int error) {
  if (td.log_failed) return;
  td.log_failed = true;
  board_error_output("zorv: cannot write the log " + path + ": " + std::strerror(error) + "\n");
}

}  // namespace

void start_sysop_log() { td.log_started = true; }

std::string sysop_log_path() {
  if (!td.log_started || td.log_setting == "NONE") return {};
  return td.log_setting.empty() ? kDefaultLog : td.log_setting;
}

void sysop_log(std::string_view text) {
  const std::string path = sysop_log_path();
  if (path.empty()) return;
  std::string lines;
  const std::string head = line_head();
  size_t from = 0;
  while (from <= text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    const std::string line = log_text(text.substr(from, end - from));
    if (!line.empty()) lines += head + line + "\n";
    from = end + 1;
  }
  if (lines.empty()) return;
  if (const int error = append_once(path, lines); error != 0) say_the_log_failed(path, error);
}
