/*
 * Advances one shared state, g.rand_next, with each draw, so equal seeds repeat equal sequences:
 * zsrand(1) makes zrand() return 16838.
 */
#include "game/random.h"

#include "door/clock.h"
#include "game/state.h"


void zsrand(unsigned seed) { g.rand_next = seed; }

int zrand() {
  g.rand_next = g.rand_next * 1103515245 + 12345;
  return static_cast<int>((g.rand_next / 65536) % 32768);
}

int clock_rand() {
  zsrand(static_cast<unsigned>(clock_now().wall_seconds()));
  return zrand();
}
