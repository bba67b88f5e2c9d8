// What the line benchmarks share: the 1 MB ANSI screen they send, the caller's reader
// that waits for its last text, the clock and medians, and socat's linked pty pair that
// stands in for a serial cable.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t);
// The middle value; -1 when there is none.
double median(std::vector<double> v);

// Starts socat with a pair of linked ptys whose ends show as the links `a` and `b`, and
// waits (up to five seconds) for both; the socat process.
pid_t start_pty_pair(const std::string& a, const std::string& b);
void stop_pty_pair(pid_t socat);

// A 1 MB ANSI screen of 80-column lines: colour changes, CP437 block and line characters,
// ending in the text END-OF-SCREEN.
std::string big_screen();

// The caller's reader for every measurement, the door's and the references' alike: reads
// `fd` until `needle` has come (false if it does not within a minute). It keeps only what
// may be the start of that text, so the reader costs the line as little as it can.
bool read_to(int fd, const std::string& needle);
// Reads `fd` until the big screen's last text has come.
bool read_screen(int fd);
