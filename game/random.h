// The game's random numbers: the portable generator of the C standard's example
// (0 to 32767), seeded from the clock in whole seconds just before each draw.
#pragma once

void zsrand(unsigned seed);
int zrand();
// Seeds from the clock, then draws.
int clock_rand();
