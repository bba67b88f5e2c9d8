#include "questry/keyboard.h"

#include <poll.h>
#include <signal.h>

#include <cerrno>

#include "console/conio.h"
#include "console/end_signals.h"
#include "console/ui.h"

namespace {

[[noreturn]] void keyboard_gone() {
  end_questry(1, "questry: the keyboard is gone; questry.dat was left as it was");
}

// Waits until conio's getch would not wait. The wait watches the end signals beside the
// keyboard, so one that comes after the look below wakes it at once.
void wait_for_key() {
  for (;;) {
    if (const int sig = console::end_signal(); sig != 0)
      end_questry(1, "questry: ended by a signal; questry.dat was left as it was", sig);
    if (conio::kbhit()) return;  // draws the screen first when it has changed
    const int fd = ui.backend != nullptr ? ui.backend->input_fd() : -1;
    if (fd < 0) keyboard_gone();
    pollfd p[2] = {{fd, POLLIN, 0}, {console::end_signal_fd(), POLLIN, 0}};
    const int n = poll(p, 2, -1);
    if (n < 0) {
      if (errno == EINTR) continue;
      keyboard_gone();
    }
    // A terminal that has hung up stays readable: one last look for keys, then it is gone.
    if ((p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 && !conio::kbhit()) keyboard_gone();
  }
}

}  // namespace

void end_questry(int code, std::string message, int signal) {
  throw ProgramEnded{code, std::move(message), signal};
}

int getch_key() {
  wait_for_key();
  return conio::getch();
}

int read_key() {
  const int key = getch_key();
  if (key != 0) return key;
  return 256 + getch_key();
}

int read_key_upper() {
  const int key = read_key();
  return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
}

void watch_end_signals() {
  console::catch_end_signals({SIGHUP, SIGINT, SIGTERM, SIGQUIT}, console::SignalCalls::kRestarted);
}
