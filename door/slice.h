// Giving idle time away while the door waits for a key.
#pragma once

int detect_multitasker();
// Blocks until local or remote input may be waiting, for at most 100 ms.
void timeslice();
