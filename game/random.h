// The game's random numbers: the portable generator of the C standard's example
// (0 to 32767), seeded from the clock in whole seconds just before each draw.
#pragma once

// Seeds the generator.
void zsrand(unsigned seed);
// The next number, 0 to 32767.
int zrand();
// Seeds from the clock, then draws.
int clock_rand();
