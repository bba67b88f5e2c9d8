// The signals that end a run of zorv, zorvcfg or questry, caught one way for all three.
//
// Each program names its own end signals (zorv SIGHUP and SIGTERM, zorvcfg SIGINT, SIGTERM
// and SIGHUP, questry SIGHUP, SIGINT, SIGTERM and SIGQUIT). Their handler only notes the
// signal and writes one byte into a pipe of its own (a self-pipe), whose read end every key
// wait polls beside its keyboard: the tools' console::wait_for_key (console/key_wait.h),
// the door's clock waits (door/clock.h). The pipe stays readable until the signal is
// forgotten, so a signal that lands after a wait last looked at the note and before it
// blocks still wakes it at once, and so does every later wait and pause. Whatever the
// program was doing when the signal came (a save) runs to its end; the next wait ends the
// run.
//
// Why a self-pipe and not a signalfd: a signalfd sees only signals that are blocked, in
// every thread. Blocked signals no longer interrupt a system call, and zorv counts on
// SIGHUP and SIGTERM cutting short a wait for room on a stalled line and its wait for the
// sysop's shell; and a blocked mask is inherited by that shell across exec. The handler
// leaves the mask alone, and the pipe is closed on exec.
#pragma once

#include <csignal>
#include <initializer_list>

namespace console {

// What a system call under way does when an end signal comes: ends with EINTR (zorv, whose
// waits must end at once) or carries on (the tools, which only look at their key waits).
enum class SignalCalls { kInterrupted, kRestarted };

// Installs the end-signal handler for each of `signals`, replacing what was there; the
// pipe is made the first time. Call before the terminal is taken: the screen library
// then leaves these signals to us.
void catch_end_signals(std::initializer_list<int> signals, SignalCalls calls);

// The note: the number of the end signal that came last, 0 while none has. The handler
// sets it; a test may set it to stand for a signal (the pipe is not written then).
extern volatile std::sig_atomic_t end_signal_caught;

// The end signal that has come, 0 for none; it stays until forget_end_signal.
inline int end_signal() { return end_signal_caught; }

// A descriptor to poll for reading beside the keyboard: readable from the moment an end
// signal has come. -1 before catch_end_signals.
int end_signal_fd();

// Back to no end signal: the note cleared and the pipe emptied.
void forget_end_signal();

// end_signal, then forget_end_signal: for a program that ends once on the first one.
int take_end_signal();

// Puts back the handlers catch_end_signals replaced (tests); the note and pipe stay.
void release_end_signals();

}  // namespace console
