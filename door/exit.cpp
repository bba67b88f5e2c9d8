#include "door/exit.h"

#include <vector>

#include "door/state.h"

volatile std::sig_atomic_t hangup_signalled = 0;

namespace {

ExitList& exit_list() { return td.exits; }

// Thrown by end_program when it is called from inside an exit routine: it ends that
// routine only, and the remaining routines still run.
struct RoutineEnded {};

void on_hangup(int) { hangup_signalled = 1; }

}  // namespace

void register_exit_routine(std::function<void()> routine) {
  exit_list().routines.push_back(std::move(routine));
}

void end_program(int code) {
  ExitList& list = exit_list();
  list.code = code;
  if (list.ending) throw RoutineEnded{};
  list.ending = true;
  while (!list.routines.empty()) {
    std::function<void()> routine = std::move(list.routines.back());
    list.routines.pop_back();
    try {
      routine();
    } catch (const RoutineEnded&) {
    }
  }
  list.ending = false;
  throw ProgramEnded{list.code};
}

void reset_exit_routines() {
  exit_list() = ExitList{};
  hangup_signalled = 0;
}

bool program_ending() { return exit_list().ending; }

void install_signal_handlers() {
  struct sigaction sa = {};
  sa.sa_handler = on_hangup;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGHUP, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  // A write to a closed socket or pipe must not kill the door before it has saved:
  // the failed write reports EPIPE and the connection loses its carrier.
  signal(SIGPIPE, SIG_IGN);
}
