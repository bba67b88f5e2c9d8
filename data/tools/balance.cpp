// zorv_balance: what a player meets on each level with the monsters of a game directory.
//
//   zorv_balance GAMEDIR [RUNS]
//
// Reads zorv.cfg (fights_max), level_01.dat to level_12.dat and the story sets of GAMEDIR
// and plays, with the game's own fight rules (game/hills/combat.h: the encounter draw, the
// exchanges, the run, the reward table, the king's gift), a player of each level who owns
// the shop's weapon and armor of the same number (strength and defence 6, full hit points
// 30 per level):
//
//   - one fight from full hit points, always attacking ("bold"): the chance to win, the
//     exchanges a fight lasts and the hit points it costs;
//   - whole days of fights_max fights ("careful": healed to full before each fight at the
//     healer's price, running home when the monster's next blow could kill) until the
//     player has the experience the king asks for the level, starting from what he had
//     when the king raised him: the fights and days that takes, deaths on the way, the
//     gold and experience a fight brings;
//   - the days of gold the level's weapon and armor cost as upgrades, and the days of
//     currency exchange (level x 50 gold a day at $100) the level's three quest items and
//     the key cost in the dearest story set.
//
// The jewel keeper and the magician use no fight and are drawn again here. The numbers
// come from the game's generator with one fixed seed, so the output is the same on every
// run.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/core/random.h"
#include "game/hills/combat.h"
#include "game/hills/healer.h"
#include "game/village/castle.h"
#include "game/village/shops.h"
#include "records/install_files.h"
#include "records/record_file.h"

namespace {

int draw(int n) { return zrand() % n; }

enum class Outcome { win, ran, ran_free, died };

struct Fight {
  Outcome outcome;
  int exchanges;
  int hp_left;
};

// The player of the simulation on `level`, as the game's record.
user_base player_of(int level) {
  user_base u = zero_record<user_base>();
  u.level = static_cast<int16_t>(level);
  u.strength = u.defence = 6;
  u.weapon = u.armor = static_cast<int16_t>(level);
  u.hitpt = static_cast<int16_t>(30 * level);
  u.money = 1;  // never penniless: the king's gift is the ordinary one
  return u;
}

// One fight with the game's exchanges. `careful` runs when the next blow could kill.
Fight fight_one(const user_base& u, const monster& m, bool careful) {
  FightSides s = sides_of(u, m);
  int exchanges = 0;
  for (;;) {
    if (careful && s.you_hp <= 4 * s.mon_st) {
      const int hit = run_damage(zrand(), u.level);
      if (hit == 0) return {Outcome::ran_free, exchanges, s.you_hp};
      s.you_hp -= hit;
      return {s.you_hp <= 0 ? Outcome::died : Outcome::ran, exchanges, s.you_hp};
    }
    ++exchanges;
    int n[4];
    for (int& v : n) v = draw(5);
    attack_exchange(s, n);
    if (s.mon_hp == 0) return {Outcome::win, exchanges, s.you_hp};
    if (s.you_hp == 0) return {Outcome::died, exchanges, 0};
  }
}

Reward reward_of(int fights_max, int level, const monster& m) {
  return monster_reward(fights_max, level, m.mstrenth + m.mdefence);
}

struct Career {
  double fights = 0, days = 0, deaths = 0, runs = 0;
  double gold = 0, exp = 0, used = 0;
};

// Careful careers from the king's last raise to this level's experience.
Career careers(const std::vector<monster>& mon, int level, int fights_max, int runs) {
  const user_base u = player_of(level);
  const int full = 30 * level;
  const int mon_cnt = static_cast<int>(mon.size());
  const long start_exp = level == 1 ? 0 : needed_exper(level - 1) + 1000L * (level - 1);
  const long target = needed_exper(level);
  Career c;
  for (int r = 0; r < runs; ++r) {
    long exp = start_exp;
    while (exp < target) {
      ++c.days;
      int fights = fights_max;
      while (fights > 0 && exp < target) {
        const int d = encounter_draw(zrand(), mon_cnt);
        const Encounter e = encounter_of(d, mon_cnt);
        if (e == Encounter::king) {
          c.gold += king_gift(u, level);
          continue;
        }
        if (e != Encounter::monster) continue;  // jewel keeper, magician: no fight
        const Fight f = fight_one(u, mon[static_cast<size_t>(d)], true);
        c.gold -=
            static_cast<double>(kHealPrice) * (full - f.hp_left);  // healed before the next fight
        if (f.outcome == Outcome::ran_free) continue;
        --fights;
        ++c.fights;
        ++c.used;
        if (f.outcome == Outcome::win) {
          const Reward rw = reward_of(fights_max, level, mon[static_cast<size_t>(d)]);
          exp += rw.exp;
          c.gold += rw.gold;
          c.exp += rw.exp;
        } else if (f.outcome == Outcome::ran) {
          ++c.runs;
        } else {
          ++c.deaths;
          exp -= exp / 10;
          fights = 0;  // dead until tomorrow
        }
      }
    }
  }
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: zorv_balance GAMEDIR [RUNS]\n");
    return 2;
  }
  std::string dir = argv[1];
  if (dir.back() != '/') dir += '/';
  const int runs = argc > 2 ? std::atoi(argv[2]) : 2000;
  zsrand(1996);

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
  std::printf(
      "| level | win %% (bold) | exchanges | hp lost %% | gold/fight | exp/fight |"
      " fights for exp | days for exp | deaths/level (careful) | runs/level |"
      " days of gold for gear | days of exchange for quest |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (int level = 1; level <= 12; ++level) {
    const std::string name = level_file_name(level);
    std::vector<monster> mon;
    if (!read_records(dir + name, mon) || static_cast<int>(mon.size()) < kFewestMonsters) {
      std::fprintf(stderr, "cannot read %s%s\n", dir.c_str(), name.c_str());
      return 1;
    }
    const int mon_cnt = static_cast<int>(mon.size());
    const int full = 30 * level;
    const user_base u = player_of(level);

    // One fight from full hit points, against the monsters the draw can meet, bold.
    long wins = 0, exch = 0, lost = 0, n = 0;
    for (int t = 0; t < runs * 20; ++t) {
      const monster& m = mon[static_cast<size_t>(3 + draw(mon_cnt - 3))];
      const Fight f = fight_one(u, m, false);
      ++n;
      exch += f.exchanges;
      if (f.outcome == Outcome::win) {
        ++wins;
        lost += full - f.hp_left;
      }
    }

    const Career c = careers(mon, level, F, runs);
    const double gold_per_fight = c.gold / c.used;
    const double exp_per_fight = c.exp / c.used;
    const long gear = level == 1 ? 0 : 2 * (price_of(level) - price_of(level - 1) / 2);
    const double gold_per_day = gold_per_fight * F;

    double quest_dollars = 0;
    for (const auto& set : sets) {
      if (set.size() < static_cast<size_t>(4 * level + 1)) continue;
      double d = 0;
      for (int b = 4 * level - 3; b <= 4 * level; ++b) d += set[static_cast<size_t>(b)].amt_item;
      if (d > quest_dollars) quest_dollars = d;
    }
    const double exchange_days = quest_dollars / (level * 50 * 100.0);

    std::printf(
        "| %d | %.1f | %.1f | %.0f | %.0f | %.0f | %.1f | %.2f | %.2f | %.1f | %.2f | %.2f |\n",
        level, 100.0 * wins / n, static_cast<double>(exch) / n,
        wins ? 100.0 * lost / wins / full : 0.0, gold_per_fight, exp_per_fight, c.fights / runs,
        c.days / runs, c.deaths / runs, c.runs / runs, gear / gold_per_day, exchange_days);
  }
  return 0;
}
