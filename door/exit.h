// Ending the program: the exit routines and the one function that runs them.
//
// Exit routines run in the reverse order of registration (the game's handler before the
// door's routine). The end is then carried out by throwing ProgramEnded, which main()
// turns into the exit code and a test harness simply catches, so a test can run a whole
// visit, end included, without ending the test runner.
//
// An exit routine may itself end the program (a write that fails ends with code 1): that
// sets the exit code and goes on with the remaining routines. So does a routine that
// throws anything else: the exit code is 1, and the remaining routines still run.
#pragma once

#include <csignal>
#include <functional>

#include "console/end_signals.h"
#include "console/program_ended.h"

void register_exit_routine(std::function<void()> routine);

// Runs the remaining exit routines, then throws ProgramEnded{code}.
[[noreturn]] void end_program(int code);

// Forgets every routine, the ending state and any end signal (tests, and main after an end).
void reset_exit_routines();

// True while the exit routines are running.
bool program_ending();

// The door's name for the end-signal note (console/end_signals.h): non-zero once SIGHUP or
// SIGTERM has come. The door treats it as a loss of carrier, so the key wait ends the visit
// through the exit routines and the player is saved; every pause and wait ends at once.
inline volatile std::sig_atomic_t& hangup_signalled = console::end_signal_caught;

// Catches SIGHUP and SIGTERM as the door's end signals (system calls under way are
// interrupted, so a wait for the caller's line or the sysop's shell ends at once) and
// ignores SIGPIPE.
void install_signal_handlers();
