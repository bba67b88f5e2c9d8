// zorv_balance: what a player meets on each level with the monsters of a game directory.
//
//   zorv_balance GAMEDIR [RUNS]
//
// Reads zorv.cfg (fights_max), level_01.dat to level_12.dat and the story sets of GAMEDIR
// and plays, with the game's fight rules, a player of each level who owns the shop's weapon
// and armor of the same number (strength and defence 6, full hit points 30 per level):
//
//   - one fight from full hit points, always attacking ("bold"): the chance to win, the
//     exchanges a fight lasts and the hit points it costs;
//   - whole days of fights_max fights ("careful": healed to full before each fight at 5 gold
//     a point, running home when the monster's next blow could kill) until the player has
//     the experience the king asks for the level, starting from what he had when the king
//     raised him: the fights and days that takes, deaths on the way, the gold and
//     experience a fight brings;
//   - the days of gold the level's weapon and armor cost as upgrades, and the days of
//     currency exchange (level x 50 gold a day at $100) the level's three quest items and
//     the key cost in the dearest story set.
//
// The encounter draw is the game's: 12 values from 3, of which 3 to 11 are monsters, 12 the
// king's gift of 250 x level gold (no fight used) and 13 and 14 the jewel keeper and the
// magician, which use no fight either and are drawn again here. Random numbers come from a
// fixed-seed generator, so the output is the same on every run.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "records/record_file.h"

namespace {

struct Reward {
  long gold, exp;
};

// The reward of a monster of toughness t (strength + defence) on level l.
Reward reward(int fights_max, int l, int t) {
  int band = t > 8 * l ? 2 : t > 4 * l ? 1 : 0;
  static const int table[3][3][2] = {
      {{320, 160}, {320, 200}, {400, 240}},  // 10 fights a day
      {{214, 110}, {240, 136}, {270, 160}},  // 15
      {{160, 80}, {180, 100}, {200, 120}},   // 20
  };
  int row = fights_max == 10 ? 0 : fights_max == 15 ? 1 : fights_max == 20 ? 2 : -1;
  if (row < 0) return {0, 0};
  return {static_cast<long>(table[row][band][0]) * l, static_cast<long>(table[row][band][1]) * l};
}

long needed_exper(int n) {
  if (n <= 0) return 0;
  if (n == 1) return 2000;
  return 500L * n * (3L * n + 1);
}

long price_of(int num) {
  if (num == 1) return 500;
  if (num == 13) return 125000;
  if (num == 14) return 500000;
  if (num == 15) return 1000000;
  long p = 500, r = 0;
  for (int i = 1; i <= num - 1; ++i) {
    r = 3500L * i + p / 2;
    p = r;
  }
  return r;
}

std::mt19937 rng(1996);
int draw(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

enum class Outcome { win, ran, ran_free, died };

struct Fight {
  Outcome outcome;
  int exchanges;
  int hp_left;
};

// One fight with the game's exchanges. `careful` runs when the next blow could kill.
Fight fight(const monster& m, int level, int hp, bool careful) {
  const int st = 6 * level, def = 6 * level;
  int mon_hp = m.mhitpt;
  int exchanges = 0;
  for (;;) {
    if (careful && hp <= 4 * m.mstrenth) {
      int hit = draw(5 * level);
      if (hit == 0) return {Outcome::ran_free, exchanges, hp};
      hp -= hit;
      return {hp <= 0 ? Outcome::died : Outcome::ran, exchanges, hp};
    }
    ++exchanges;
    int n0 = draw(5), n1 = draw(5), n2 = draw(5), n3 = draw(5);
    int you = n2 * st - n1 * m.mdefence;
    if (you > 0) mon_hp -= you;
    if (mon_hp <= 0) return {Outcome::win, exchanges, hp};
    int mons = n0 * m.mstrenth - n3 * def;
    if (mons > 0) hp -= mons;
    if (hp <= 0) return {Outcome::died, exchanges, 0};
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: zorv_balance GAMEDIR [RUNS]\n");
    return 2;
  }
  std::string dir = argv[1];
  if (dir.back() != '/') dir += '/';
  int runs = argc > 2 ? std::atoi(argv[2]) : 2000;

  std::vector<config> cfg;
  if (!read_records(dir + "zorv.cfg", cfg) || cfg.empty()) {
    std::fprintf(stderr, "cannot read %szorv.cfg\n", dir.c_str());
    return 1;
  }
  const int F = cfg[0].fights_max;
  std::vector<std::vector<gameitem>> sets;
  for (int s = 1; s <= 99; ++s) {
    char name[32];
    std::snprintf(name, sizeof name, "item_%02d.dat", s);
    std::vector<gameitem> set;
    if (!read_records(dir + name, set)) break;
    sets.push_back(set);
  }

  std::printf("fights_max %d, %d simulated careers per level\n\n", F, runs);
  std::printf("| level | win %% (bold) | exchanges | hp lost %% | gold/fight | exp/fight |"
              " fights for exp | days for exp | deaths/level (careful) | runs/level |"
              " days of gold for gear | days of exchange for quest |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (int level = 1; level <= 12; ++level) {
    char name[32];
    std::snprintf(name, sizeof name, "level_%02d.dat", level);
    std::vector<monster> mon;
    if (!read_records(dir + name, mon) || mon.size() < 12) {
      std::fprintf(stderr, "cannot read %s%s\n", dir.c_str(), name);
      return 1;
    }
    const int full = 30 * level;

    // One fight from full hit points, against each monster that can be met, bold.
    long wins = 0, exch = 0, lost = 0, n = 0;
    for (int t = 0; t < runs * 20; ++t) {
      const monster& m = mon[3 + draw(9)];
      Fight f = fight(m, level, full, false);
      ++n;
      exch += f.exchanges;
      if (f.outcome == Outcome::win) {
        ++wins;
        lost += full - f.hp_left;
        // The reward's draws keep the random sequence of the careers below as it was.
        static_cast<void>(reward(F, level, m.mstrenth + m.mdefence));
      }
    }

    // Careful careers from the king's last raise to this level's experience.
    long start_exp = level == 1 ? 0 : needed_exper(level - 1) + 1000L * (level - 1);
    long target = needed_exper(level);
    long sum_fights = 0, sum_days = 0, sum_deaths = 0, sum_runs = 0;
    double sum_gold = 0, sum_exp = 0, sum_used = 0;
    for (int r = 0; r < runs; ++r) {
      long exp = start_exp;
      long days = 0;
      while (exp < target) {
        ++days;
        int fights = F;
        while (fights > 0 && exp < target) {
          int enc = draw(12) + 3;
          if (enc == 12) {  // the king's gift
            sum_gold += 250.0 * level;
            continue;
          }
          if (enc > 12) continue;  // jewel keeper, magician: no fight, drawn again
          const monster& m = mon[enc];
          Fight f = fight(m, level, full, true);
          sum_gold -= 5.0 * (full - f.hp_left);  // healed before the next fight
          if (f.outcome == Outcome::ran_free) continue;
          --fights;
          ++sum_fights;
          sum_used += 1;
          if (f.outcome == Outcome::win) {
            Reward rw = reward(F, level, m.mstrenth + m.mdefence);
            exp += rw.exp;
            sum_gold += rw.gold;
            sum_exp += rw.exp;
          } else if (f.outcome == Outcome::ran) {
            ++sum_runs;
          } else {
            ++sum_deaths;
            exp -= exp / 10;
            fights = 0;  // dead until tomorrow
          }
        }
      }
      sum_days += days;
    }
    double gold_per_fight = sum_gold / sum_used;
    double exp_per_fight = sum_exp / sum_used;
    long gear = level == 1 ? 0 : 2 * (price_of(level) - price_of(level - 1) / 2);
    double gold_per_day = gold_per_fight * F;

    double quest_dollars = 0;
    for (const auto& set : sets) {
      if (set.size() < static_cast<size_t>(4 * level + 1)) continue;
      double d = 0;
      for (int b = 4 * level - 3; b <= 4 * level; ++b) d += set[b].amt_item;
      if (d > quest_dollars) quest_dollars = d;
    }
    double exchange_days = quest_dollars / (level * 50 * 100.0);

    std::printf("| %d | %.1f | %.1f | %.0f | %.0f | %.0f | %.1f | %.2f | %.2f | %.1f | %.2f | %.2f |\n",
                level, 100.0 * wins / n, static_cast<double>(exch) / n,
                wins ? 100.0 * lost / wins / full : 0.0, gold_per_fight, exp_per_fight,
                static_cast<double>(sum_fights) / runs, static_cast<double>(sum_days) / runs,
                static_cast<double>(sum_deaths) / runs, static_cast<double>(sum_runs) / runs,
                gear / gold_per_day, exchange_days);
  }
  return 0;
}
