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
// Seeds from the clock only when its whole second has changed since this function last
// seeded, then draws: two draws within one second are the first and the next number of
// that second's sequence, not the same number twice (the darts, where keys come quickly).
int fresh_clock_rand();
// The four numbers 0 to 4 of one exchange of blows in a fight, seeded from the clock:
// [0] and [3] for the defender's blow, [2] and [1] for the attacker's.
void draw_blow_numbers(int n[4]);

// Where zsrand and zrand take their numbers from.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void seed(unsigned seed) = 0;
  virtual int next() = 0;  // 0 to 32767
};

// The source in use; null restores the standard generator.
void set_random_source(RandomSource* source);
