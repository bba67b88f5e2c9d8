// The daily statistics dstats.dat: the day of the last roll-over, two counters and the
// daily log of arrivals and exits. Read at start-up, written back by the exit handler.
#pragma once

#include <string>

#include "records/records.h"

// The path of the statistics file in the game directory.
std::string stats_path();

// The values used when no statistics file exists: yesterday_date = today, nobody on.
int int_game_stats();

// Reads dstats.dat into g.ds; creates it from the current g.ds when it is missing.
// A file shorter than the record replaces only the bytes it has.
int read_game_stats();

// The statistics from the bytes of dstats.dat over what `ds` holds (the defaults): a short
// file replaces only the bytes it has.
void decode_stats(const std::string& bytes, date_stats& ds);

// Rewrites dstats.dat from g.ds, atomically. When that fails: "\nCan't open %s" to the
// caller, a key, exit code 1.
int write_game_stats();
