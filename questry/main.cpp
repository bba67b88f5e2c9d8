// questry: the story-line editor. No arguments; it works on questry.dat in the current
// directory, on the terminal it runs in. Exit code 0 after Quit and save, 1 otherwise (or
// the signal that ended it, after the terminal has been given back).
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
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

// The file loaded, the editor run on the terminal, the terminal given back, the end told.
int run_questry() {
  Outcome outcome = load_questry();
  if (outcome.code != 0) {
    report(outcome.message, stdout);
    return outcome.code;
  }
  {
    std::string err;
    std::unique_ptr<console::Backend> terminal = console::make_terminal_backend(
        "", err, {.keep_shell_screen = true, .need_whole_screen = true});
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

// An exception that is no orderly end, outside the editor's own screens: the terminal has
// been given back by the time it gets here (the backend went with run_questry's frame).
int end_after_failure(const std::string& what) {
  ui.backend = nullptr;
  report(unexpected_failure(what).message, stderr);
  return 1;
}

}  // namespace

int main() {
  watch_end_signals();
  try {
    return run_questry();
  } catch (const std::exception& e) {
    return end_after_failure(e.what());
  } catch (...) {
    return end_after_failure("an exception of an unknown kind");
  }
}
