// The editor's key reads, and its ends other than Quit and save.
//
// A key wait ends the run (by throwing ProgramEnded through end_questry) when no key can
// come any more: the keyboard has gone (a hung-up terminal, a test script that has run
// out) or one of the signals caught by watch_end_signals has arrived. The run's outermost
// function catches it, gives the screen back and reports; nothing is saved on such an end.
#pragma once

#include <string>

#include "console/program_ended.h"

// Ends the run with exit code `code`, a text for the sysop and the signal that caused it.
[[noreturn]] void end_questry(int code, std::string message, int signal = 0);

// One key as conio's getch gives it: a key without a character comes as 0, and the next
// call gives its scan code. Ctrl-C and Ctrl-\ are never given: they leave the editor
// without saving (console/leave_keys.h), asking first when the table holds edits.
int getch_key();
// One whole key: its character 1-255, or 256 + the scan code for a key without one.
int read_key();
// read_key with letters folded to upper case.
int read_key_upper();

// For the real program: SIGHUP, SIGINT, SIGTERM and SIGQUIT end the run at the next key
// wait instead of killing it with the terminal left raw (console/end_signals.h). Their
// handler only notes them, and the system calls under way carry on, so a save in progress
// is always finished first.
void watch_end_signals();
