// The daily statistics dstats.dat: the day of the last roll-over, two counters and the
// daily log of arrivals and exits. Read at start-up, written back by the exit handler.
#pragma once

#include <string>

// The path of the statistics file in the game directory.
std::string stats_path();

// The values used when no statistics file exists: yesterday_date = today, nobody on.
int int_game_stats();

// Reads dstats.dat into g.ds; creates it from the current g.ds when it is missing.
// A file shorter than the record replaces only the bytes it has.
int read_game_stats();

// Rewrites dstats.dat from g.ds, atomically. When that fails: "\nCan't open %s" to the
// caller, a key, exit code 1.
int write_game_stats();
