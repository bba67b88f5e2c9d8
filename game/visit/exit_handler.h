// The game's exit handler, installed once the caller's record exists: it writes
// everything back however the visit ends.
#pragma once

// The exit handler: the exit log, the player file, both bulletins, the notices kept for a
// second try, the purge of the mail shown, the statistics, then the tables are released.
void exitpro();
// Appends " exit at <time> " to the caller's row of the daily log, within its 80 bytes.
int exit_log();
// The same on the statistics `ds`: the caller's row, g.now_time.
struct date_stats;
void add_exit_line(date_stats& ds);
