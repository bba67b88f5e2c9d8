// The two-line status line on rows 24-25 of the local screen, and the call's clock.
#pragma once

void UpdateStatusLine();
int TDTimeOn();    // whole minutes since the door started
int TDTimeLeft();  // TDMinutesLeft - TDTimeOn(), may be negative
