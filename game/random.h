// The game's random numbers: the portable generator of the C standard's example
// (0 to 32767), seeded from the clock in whole seconds just before each draw.
//
// The generator is reached through RandomSource so that a test can choose the numbers
// (which monster is met, how a blow lands); production uses the standard generator.
#pragma once

// Seeds the generator.
void zsrand(unsigned seed);
// The next number, 0 to 32767.
int zrand();
// Seeds from the clock, then draws.
int clock_rand();

// Where zsrand and zrand take their numbers from.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void seed(unsigned seed) = 0;
  virtual int next() = 0;  // 0 to 32767
};

// The source in use; null restores the standard generator.
void set_random_source(RandomSource* source);
