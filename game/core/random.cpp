#include "game/core/random.h"

#include <sys/random.h>
#include <unistd.h>

#include <chrono>

#include "game/core/state.h"

namespace {

// A seed no other visit is likely to share: from the kernel's entropy pool, or, where
// getrandom is missing, from the time in nanoseconds and the process.
unsigned entropy_seed() {
  unsigned seed = 0;
  if (getrandom(&seed, sizeof seed, 0) == static_cast<ssize_t>(sizeof seed)) return seed;
  const auto ns = std::chrono::steady_clock::now().time_since_epoch().count();
  return static_cast<unsigned>(ns) ^ (static_cast<unsigned>(getpid()) << 16);
}

// The C standard's example generator, seeded once per visit; its state is part of the
// program's state, so the reset between visits makes the next one seed anew.
class VisitRandom : public RandomSource {
 public:
  void seed(unsigned seed) override {
    g.rand_next = seed;
    g.rand_seeded = true;
  }
  int next() override {
    if (!g.rand_seeded) seed(entropy_seed());
    g.rand_next = g.rand_next * 1103515245 + 12345;
    return static_cast<int>((g.rand_next / 65536) % 32768);
  }
  void begin_draw() override {}
};

VisitRandom visit_random;
RandomSource* source = &visit_random;

}  // namespace

void set_random_source(RandomSource* s) { source = s ? s : &visit_random; }

void zsrand(unsigned seed) { source->seed(seed); }

int zrand() { return source->next(); }

int draw_rand() {
  source->begin_draw();
  return zrand();
}

void draw_blow_numbers(int n[4]) {
  source->begin_draw();
  for (int k = 0; k < 4; ++k) n[k] = zrand() % 5;
}
