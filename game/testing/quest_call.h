// Test support for the hills, the fights, the streets and the castle: a random source
// whose numbers a test chooses, the caller's text as the wire carries it, and a fixture
// that calls one operation directly with monsters and a story set in memory.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "game/core/random.h"
#include "game/testing/direct_call.h"
#include "records/field.h"

// Hands out the numbers a test has queued, in order; 0 once they are used up. Seeds are
// counted, not used.
class ScriptedRandom : public RandomSource {
 public:
  void seed(unsigned) override { ++seeds; }
  int next() override {
    if (numbers.empty()) return 0;
    const int n = numbers.front();
    numbers.pop_front();
    return n;
  }
  // Queues numbers.
  void queue(std::initializer_list<int> more) { numbers.insert(numbers.end(), more); }
  // The encounter draw that meets `draw` (3 to mon_cnt + 2).
  void encounter(int draw) { queue({draw - 3}); }
  // An attack whose four numbers are n0 to n3.
  void attack(int n0, int n1, int n2, int n3) { queue({n0, n1, n2, n3}); }

  std::deque<int> numbers;
  int seeds = 0;
};

// The game's own generator from a seed the test fixes, so a visit that plays many fights
// on real-looking numbers gives the same numbers on every run.
class SeededRandom : public RandomSource {
 public:
  explicit SeededRandom(unsigned seed) : next_(seed) {}
  void seed(unsigned) override {}
  int next() override {
    next_ = next_ * 1103515245 + 12345;
    return static_cast<int>((next_ / 65536) % 32768);
  }
  void begin_draw() override {}

 private:
  unsigned next_;
};

// The text as the caller receives it: every line feed followed by a carriage return.
inline std::string wire(const std::string& text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '\n') out += '\r';
  }
  return out;
}

// A monster of the test's own.
inline monster make_monster(const std::string& name, int hp, int st, int def,
                            const std::string& pre = "a") {
  monster m = zero_record<monster>();
  copy_field(m.mname, name);
  copy_field(m.mdes, name);
  copy_field(m.mweapon, "its " + name + " claws");
  copy_field(m.pre, pre);
  m.mhitpt = static_cast<int16_t>(hp);
  m.mstrenth = static_cast<int16_t>(st);
  m.mdefence = static_cast<int16_t>(def);
  return m;
}

// One operation called directly: the caller (player 0, "~!Bob") at level 1 with the
// harness's defaults, twelve monsters "monster 0" to "monster 11" (10 hit points,
// strength and defence 1), a story set of 49 records from make_story_record, and the
// random numbers from `random`.
class QuestCall : public DirectCall {
 public:
  void SetUp() override {
    DirectCall::SetUp();
    set_random_source(&random);
    table({make_player("Ann Smith", "~!Bob", 0)});
    for (int i = 0; i < 12; ++i) g.mon[i] = make_monster("monster " + std::to_string(i), 10, 1, 1);
    g.mon_cnt = 12;
    story(49);
  }
  void TearDown() override {
    set_random_source(nullptr);
    DirectCall::TearDown();
  }
  // The story set in memory holds `count` records.
  void story(int count) {
    g.game.clear();
    for (int k = 0; k < count; ++k) g.game.push_back(make_story_record(k));
    g.item_size = count;
  }
  // The caller's level, in his record and in the game's copies.
  void level(int l) {
    rec().level = static_cast<int16_t>(l);
    rec().hitpt = static_cast<int16_t>(30 * l);
    g.level_ = l;
    g.user_hp = 30 * l;
  }
  bool said(const std::string& text) const { return sent().find(wire(text)) != std::string::npos; }

  ScriptedRandom random;
};
