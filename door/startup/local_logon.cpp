#include "door/startup/local_logon.h"

#include <poll.h>

#include <string>

#include "console/keys.h"
#include "console/ui.h"
#include "door/clock.h"
#include "door/exit.h"
#include "door/local/local_console.h"
#include "door/startup/startup_error.h"
#include "door/state.h"

namespace {

constexpr size_t kNameMax = 80;
// A wait for a key looks again at least this often (an Esc the terminal holds back).
constexpr int kLongestWaitMs = 1000;
using console::key::Enter;
using console::key::Esc;

// Ends start-up: no name can come any more.
[[noreturn]] void keyboard_gone() { startup_fail("\n"); }

void show(const char* text, bool on_screen) {
  if (!on_screen) {
    std::fputs(text, stdout);
    std::fflush(stdout);
    return;
  }
  for (const char* p = text; *p; ++p) {
    if (*p == '\n') UIPutc(10);
    UIPutc(*p == '\n' ? 13 : static_cast<unsigned char>(*p));
  }
  UIRefresh();
}

// UIGetKey answers ESC when its keyboard has hung up or its script has run out.
bool keyboard_hung_up() {
  if (UIKeyPressed()) return false;
  int fd = ui.backend ? ui.backend->input_fd() : -1;
  if (fd < 0) return true;
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) &&
         !(p.revents & POLLIN);
}

// SIGHUP or SIGTERM ends the logon as it ends a visit: no player has been made yet.
void end_if_signalled() {
  if (hangup_signalled) end_program(0);
}

// Waits as the door's key wait does, on the console and the end signals' pipe at once: a
// signal ends the logon at once, and a terminal that has hung up is dropped (its
// descriptor would stay readable for ever) and ends it too.
int next_key() {
  for (;;) {
    end_if_signalled();
    if (!local_console_has_keyboard()) keyboard_gone();
    if (UIKeyPressed()) {
      int key = UIGetKey();
      if (key == Esc && keyboard_hung_up()) keyboard_gone();
      return key;
    }
    const int fd = local_console_wait_fd();
    if (fd < 0) keyboard_gone();
    clock_now().wait_input(&fd, 1, kLongestWaitMs);
  }
}

std::string read_name_from_console() {
  std::string name;
  for (int key = next_key(); key != Enter; key = next_key()) {
    if (console::is_backspace(key)) {
      if (!name.empty()) {
        name.pop_back();
        show("\b \b", true);
      }
    } else if (key >= 32 && key <= 255 && key != 127 && name.size() < kNameMax) {
      name.push_back(static_cast<char>(key));
      UIPutc(key);
      UIRefresh();
    }
  }
  show("\n", true);
  return name;
}

std::string read_name_from_stream() {
  std::FILE* in = td.logon_input ? td.logon_input : stdin;
  std::string line;
  int c;
  while ((c = std::fgetc(in)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
  end_if_signalled();  // a signal cuts the read short: what was typed is no name
  if (c == EOF && line.empty()) keyboard_gone();
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line.substr(0, kNameMax);
}

}  // namespace

void set_logon_input(std::FILE* in) { td.logon_input = in; }

void local_logon() {
  open_local_console();
  const bool on_screen = local_console_has_keyboard();
  show("\376 Local Logon\n", on_screen);
  do {
    show("\376 Please enter your name: ", on_screen);
    td.TDUserName = on_screen ? read_name_from_console() : read_name_from_stream();
  } while (td.TDUserName.empty());
  td.TDAlias = td.TDUserName;
}
