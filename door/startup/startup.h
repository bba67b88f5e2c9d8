// Door start-up, ANSI detection and the door's exit routine.
#pragma once

#include <cstdint>

#include "door/startup/door_config.h"

// What TDDetectANSI sends: the cursor-position query, then backspace-space-backspace four
// times over its echo on a terminal that prints it instead of answering.
inline constexpr char kAnsiProbe[] = "\033[6n\b \b\b \b\b \b\b \b";

// How long after the wait for its answer the ANSI detection may go on reading the rest of
// it: the whole detection ends within the answer's wait and this.
inline constexpr int kAnsiSettleMs = 2000;

// Door start-up: the command line, the door configuration file, the drop file or local
// logon, the local screen, the caller's line, the exit routine, the start time and the
// status line. A failure prints its line on the local console and ends with exit code 1.
void TDInitialize(int argc, char* argv[]);
// 1 when the caller's terminal answers the ANSI probe (always 1 in local mode), else 0.
int TDDetectANSI();
// The next received character within `seconds`, or -1 when none came.
int WaitRemoteChar(int seconds);
// The next received character, or -1 once `deadline_ms` of the monotonic clock has
// passed: the wait ends on the deadline itself. A lost carrier ends the program.
int remote_char_before(int64_t deadline_ms);
// Reads and drops what the caller typed ahead of a probe of his terminal.
void drop_typed_ahead();
// The door's exit routine: colour reset, a short pause while the caller can read, the
// line closed, the local screen blanked and given back.
void ExitHandler();
