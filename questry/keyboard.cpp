#include "questry/keyboard.h"

#include <poll.h>
#include <signal.h>

#include <cerrno>

#include "console/conio.h"
#include "console/ui.h"

namespace {

volatile sig_atomic_t pending_signal = 0;
// The signal mask during a key wait, which lets the watched signals through; without
// watch_end_signals the mask is left as it is.
sigset_t wait_mask;
bool have_wait_mask = false;

constexpr int kWatched[] = {SIGHUP, SIGINT, SIGTERM, SIGQUIT};

void note_signal(int sig) { pending_signal = sig; }

[[noreturn]] void keyboard_gone() {
  end_questry(1, "questry: the keyboard is gone; questry.dat was left as it was");
}

// Waits until conio's getch would not wait.
void wait_for_key() {
  for (;;) {
    if (pending_signal != 0)
      end_questry(1, "questry: ended by a signal; questry.dat was left as it was", pending_signal);
    if (conio::kbhit()) return;  // draws the screen first when it has changed
    const int fd = ui.backend != nullptr ? ui.backend->input_fd() : -1;
    if (fd < 0) keyboard_gone();
    pollfd p{fd, POLLIN, 0};
    const int n = ppoll(&p, 1, nullptr, have_wait_mask ? &wait_mask : nullptr);
    if (n < 0) {
      if (errno == EINTR) continue;
      keyboard_gone();
    }
    // A terminal that has hung up stays readable: one last look for keys, then it is gone.
    if ((p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 && !conio::kbhit()) keyboard_gone();
  }
}

}  // namespace

void end_questry(int code, std::string message, int signal) {
  throw QuestryEnded{code, std::move(message), signal};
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
  struct sigaction action {};
  action.sa_handler = note_signal;
  sigemptyset(&action.sa_mask);
  sigset_t watched;
  sigemptyset(&watched);
  for (int sig : kWatched) {
    sigaction(sig, &action, nullptr);
    sigaddset(&watched, sig);
  }
  sigprocmask(SIG_BLOCK, &watched, &wait_mask);
  for (int sig : kWatched) sigdelset(&wait_mask, sig);
  have_wait_mask = true;
}
