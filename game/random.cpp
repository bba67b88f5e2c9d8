#include "game/random.h"

#include "door/clock.h"

namespace {

// The C standard's example generator.
class StandardRandom : public RandomSource {
 public:
  void seed(unsigned seed) override { next_value = seed; }
  int next() override {
    next_value = next_value * 1103515245 + 12345;
    return static_cast<int>((next_value / 65536) % 32768);
  }

 private:
  unsigned long next_value = 1;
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
