#include "door/exit.h"

#include <exception>
#include <string>
#include <vector>

#include "door/local/sysop_notes.h"
#include "door/state.h"

namespace {

ExitList& exit_list() { return td.exits; }

// Thrown by end_program when it is called from inside an exit routine: it ends that
// routine only, and the remaining routines still run.
struct RoutineEnded {};

// Runs one routine; whatever ends it, the next one runs after it.
void run_routine(const std::function<void()>& routine, ExitList& list) {
  try {
    routine();
  } catch (const RoutineEnded&) {
  } catch (const std::exception& e) {
    list.code = 1;  // a routine that failed in a way of its own ends the program as a failure
    board_log_line(std::string("an exit routine failed: ") + e.what() + "\n");
  } catch (...) {
    list.code = 1;
    board_log_line("an exit routine failed\n");
  }
}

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
    run_routine(routine, list);
  }
  list.ending = false;
  throw ProgramEnded{list.code, {}, 0};
}

void reset_exit_routines() {
  exit_list() = ExitList{};
  console::forget_end_signal();
}

bool program_ending() { return exit_list().ending; }

void install_signal_handlers() {
  console::catch_end_signals({SIGHUP, SIGTERM}, console::SignalCalls::kInterrupted);
  // A write to a closed socket or pipe must not kill the door before it has saved:
  // the failed write reports EPIPE and the connection loses its carrier.
  signal(SIGPIPE, SIG_IGN);
}
