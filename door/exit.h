// Ending the program: the exit routines and the one function that runs them.
//
// Exit routines run in the reverse order of registration (the game's handler before the
// door's routine). The end is then carried out by throwing ProgramEnded, which main()
// turns into the exit code and a test harness simply catches, so a test can run a whole
// visit, end included, without ending the test runner.
//
// An exit routine may itself end the program (a write that fails ends with code 1): that
// sets the exit code and goes on with the remaining routines.
#pragma once

#include <csignal>
#include <functional>

struct ProgramEnded {
  int code;
};

void register_exit_routine(std::function<void()> routine);

// Runs the remaining exit routines, then throws ProgramEnded{code}.
[[noreturn]] void end_program(int code);

// Forgets every routine and the ending state (tests, and main after an end).
void reset_exit_routines();

// True while the exit routines are running.
bool program_ending();

// Set by SIGHUP, SIGTERM and SIGPIPE: the door treats it as a loss of carrier, so the
// key wait ends the visit through the exit routines and the player is saved.
extern volatile std::sig_atomic_t hangup_signalled;
void install_signal_handlers();
