// questry: the story-line editor. No arguments; it works on questry.dat in the current
// directory, on the terminal it runs in. Exit code 0 after Quit and save, 1 otherwise (or
// the signal that ended it, after the terminal has been given back).
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "console/screen.h"
#include "console/ui.h"
#include "questry/keyboard.h"
#include "questry/questry.h"

namespace {

void report(const std::string& message, std::FILE* to) {
  if (message.empty()) return;
  std::fputs(message.c_str(), to);
  if (message.back() != '\n') std::fputc('\n', to);
  std::fflush(to);
}

// Dies of the signal as if it had not been caught, so the caller sees the usual status.
[[noreturn]] void die_of(int sig) {
  signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  std::_Exit(1);
}

}  // namespace

int main() {
  watch_end_signals();
  Outcome outcome = load_questry();
  if (outcome.code != 0) {
    report(outcome.message, stdout);
    return outcome.code;
  }
  {
    std::string err;
    std::unique_ptr<console::Backend> terminal = console::make_terminal_backend("", err);
    if (!terminal) {
      report("questry: " + err, stderr);
      return 1;
    }
    ui.backend = terminal.get();
    UIInitialize();
    outcome = edit_questry();
    ui.backend = nullptr;
  }  // the terminal is given back here, before anything is printed on it
  report(outcome.message, stderr);
  if (outcome.signal != 0) die_of(outcome.signal);
  return outcome.code;
}
