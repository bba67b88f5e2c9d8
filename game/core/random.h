// The game's random numbers: one generator for the whole visit, the portable generator of
// the C standard's example (0 to 32767), seeded once, at the visit's first draw, from the
// system's entropy source. Every draw goes on along that one sequence, so two draws within
// the same second of the clock are as different as any other two.
//
// The generator is reached through RandomSource so that a test can choose the numbers
// (which monster is met, how a blow lands); production uses the visit's generator.
#pragma once

// Seeds the generator (a tool that wants the same numbers on every run; the game itself
// never does).
void zsrand(unsigned seed);
// The next number, 0 to 32767.
int zrand();
// One draw of the game (the opening screen, the encounter, the blow of a run, a dart).
int draw_rand();
// The four numbers 0 to 4 of one exchange of blows in a fight, as one draw:
// [0] and [3] for the defender's blow, [2] and [1] for the attacker's.
void draw_blow_numbers(int n[4]);

// Where zsrand and zrand take their numbers from.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void seed(unsigned seed) = 0;
  virtual int next() = 0;  // 0 to 32767
  // One of the game's draws begins (draw_rand, draw_blow_numbers). The visit's generator
  // goes on along its sequence. A test's source hears it as a seed, the start of a run of
  // numbers: a scripted source can count the draws, a pattern start again at each.
  virtual void begin_draw() { seed(0); }
};

// The source in use; null restores the visit's generator.
void set_random_source(RandomSource* source);
