// Whole visits in the modern cities: a caller (Ann Smith, alias "~!Ann", record 0) and
// the sleepers other players left there, on the scripted-session harness. Every suite
// runs with the player table in expanded memory and in arrays (ZORV_BOTH_STORES).
#pragma once

#include <string>
#include <vector>

#include "game/core/random.h"
#include "game/testing/session.h"

// Draws that follow a pattern: every seed starts it again, so each turn of a fight (which
// seeds, then draws four numbers) gets the same four.
class PatternDraws : public RandomSource {
 public:
  void seed(unsigned) override { at_ = 0; }
  int next() override { return pattern.empty() ? 0 : pattern[at_++ % pattern.size()]; }
  std::vector<int> pattern;

 private:
  size_t at_ = 0;
};

class CityVisit : public BothStores {
 public:
  void SetUp() override;
  void TearDown() override;

  // From now on every seeded run of draws yields `pattern` (the fight's r0 to r3).
  void draws(std::vector<int> pattern);

  // The caller's record: alive, seen today, with gold and dollars; `place` is the city he
  // left the game in (0 the village).
  static user_base caller_record(int place = 0);
  // Player `index` asleep in city `place`: in room `room`, or on the bench when it is 0.
  static user_base sleeper(const std::string& alias, int index, int place, int room = 0);

  // What the caller received, line ends as the game wrote them ("\n" without the door's CR).
  std::string text() const;
  // The same without the ANSI sequences (colours, cursor moves).
  std::string plain() const;
  // True when `needle` was sent to the caller.
  bool saw(const std::string& needle) const { return text().find(needle) != std::string::npos; }
  bool saw_plain(const std::string& needle) const {
    return plain().find(needle) != std::string::npos;
  }
  // How often `needle` was sent.
  int count(const std::string& needle) const {
    return static_cast<int>(occurrences(text(), needle));
  }
  int count_plain(const std::string& needle) const {
    return static_cast<int>(occurrences(plain(), needle));
  }
  // The saved record of player `i`.
  user_base saved(int i) const { return players().at(static_cast<size_t>(i)); }

  // The opening screen's key and P: the caller enters the village, or resumes in his city.
  void enter() { keys(" p"); }
  // Attack keys one turn apart (a turn draws from a generator seeded by the second).
  void attacks(int n);
  // The airport screens as small files that name their city.
  void write_airport_screens();

 private:
  PatternDraws draws_;
};
