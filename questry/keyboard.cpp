#include "questry/keyboard.h"

#include <signal.h>

#include "console/conio.h"
#include "console/end_signals.h"
#include "console/key_wait.h"
#include "console/leave_keys.h"
#include "questry/questry.h"

namespace {

[[noreturn]] void keyboard_gone() {
  end_questry(1, "questry: the keyboard is gone; questry.dat was left as it was");
}

// Waits until conio's getch would not wait; every other end of the wait ends the run.
void wait_for_key() {
  switch (console::wait_for_key()) {
    case console::KeyWait::kKey: return;
    case console::KeyWait::kEndSignal:
      end_questry(1, "questry: ended by a signal; questry.dat was left as it was",
                  console::end_signal());
    case console::KeyWait::kNoKeyboard:
    case console::KeyWait::kHungUp: keyboard_gone();
  }
}

// A key as conio gives it, after the wait.
int raw_key() {
  wait_for_key();
  return conio::getch();
}

// Ctrl-C or Ctrl-\: the run ends with questry.dat as it was, after a Y when the table holds
// edits; any other answer returns to where the sysop was.
void leave_without_saving() {
  if (unsaved_changes() && !console::confirm_leaving(raw_key)) return;
  end_questry(1, "questry: left without saving; questry.dat was left as it was");
}

}  // namespace

void end_questry(int code, std::string message, int signal) {
  throw ProgramEnded{code, std::move(message), signal};
}

int getch_key() {
  for (;;) {
    const bool scan_code_next = conio::state.pending_scan >= 0;
    const int key = raw_key();
    if (scan_code_next || !console::is_leave_key(key)) return key;
    leave_without_saving();
  }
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
