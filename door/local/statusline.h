// The two-line status line on rows 24-25 of the local screen, and the call's clock.
#pragma once

#include <cstdint>

void UpdateStatusLine();
int TDTimeOn();    // whole minutes since the door started
int TDTimeLeft();  // TDMinutesLeft - TDTimeOn(), may be negative
// The moment of the monotonic clock at which TDTimeLeft() drops below 1.
int64_t time_runs_out_ms();
