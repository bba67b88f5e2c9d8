// The daily statistics while several callers play at once: each change of dstats.dat is one
// transaction under the game lock, and g.ds a cache of the file.
//
// The first node that sees a new day (the file's day of the last roll-over is not today)
// runs the roll-over on the fresh player file in the same transaction; the nodes after it
// find the day done and read its result. A player on a node now is never removed by it.
// dstats.dat is written before the player file: a node that dies between the two leaves the
// day counted and the players as they were, so a roll-over is never run twice.
#pragma once

// At the start of a visit (once the caller's record is in the player file): the new day
// when it is one, the caller's arrival line and one more caller today. The statistics are
// then in g.ds. Nothing is written to the caller while the lock is held.
void arrive_today();

// g.ds read again from dstats.dat (no lock: its rewrites are atomic), so that the daily
// log shows the arrivals and exits of the other nodes; as it was when it cannot be read.
void refresh_stats();

// At the exit: the caller's row of the daily log gets its exit text.
void leave_today();
