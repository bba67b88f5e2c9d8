#include "game/random.h"

#include "door/clock.h"

namespace {
unsigned long next_value = 1;
}

void zsrand(unsigned seed) { next_value = seed; }

int zrand() {
  next_value = next_value * 1103515245 + 12345;
  return static_cast<int>((next_value / 65536) % 32768);
}

int clock_rand() {
  zsrand(static_cast<unsigned>(clock_now().wall_seconds()));
  return zrand();
}
