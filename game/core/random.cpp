#include "game/core/random.h"

#include "door/clock.h"
#include "game/core/state.h"

namespace {

// The C standard's example generator; its state is part of the program's state.
class StandardRandom : public RandomSource {
 public:
  void seed(unsigned seed) override { g.rand_next = seed; }
  int next() override {
    g.rand_next = g.rand_next * 1103515245 + 12345;
    return static_cast<int>((g.rand_next / 65536) % 32768);
  }
};

StandardRandom standard;
RandomSource* source = &standard;

}  // namespace

void set_random_source(RandomSource* s) { source = s ? s : &standard; }

void zsrand(unsigned seed) { source->seed(seed); }

int zrand() { return source->next(); }

int clock_rand() {
  zsrand(static_cast<unsigned>(clock_now().wall_seconds()));
  return zrand();
}

int fresh_clock_rand() {
  const long long second = clock_now().wall_seconds();
  if (second != g.rand_seed_second) {
    g.rand_seed_second = second;
    zsrand(static_cast<unsigned>(second));
  }
  return zrand();
}

void draw_blow_numbers(int n[4]) {
  zsrand(static_cast<unsigned>(clock_now().wall_seconds()));
  for (int k = 0; k < 4; ++k) n[k] = zrand() % 5;
}
