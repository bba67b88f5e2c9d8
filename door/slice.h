// Giving idle time away while the door waits for a key.
#pragma once

#include <cstdint>

int detect_multitasker();
// Blocks until local or remote input may be waiting, for at most 100 ms.
void timeslice();
// The same for a wait that has nothing to do before `deadline_ms` of the monotonic clock
// but look at its input: blocks until input may be waiting or the deadline, for at most
// a second and at most the connection's carrier_watch_ms(). An end signal ends it at once,
// also one that came just before the wait (the clock's wait watches them).
void timeslice_until(int64_t deadline_ms);
