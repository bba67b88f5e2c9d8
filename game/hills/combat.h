// Monster combat in the hills: one encounter per call of fight(), and the king's gift.
//
// The rules of an encounter (the draw, the blows, a run, the reward) are pure functions
// of the numbers drawn, so the screens of fight() and the balance tool
// (data/tools/balance.cpp) play exactly the same fights.
#pragma once

#include <cstdint>

#include "records/records.h"

// What a drawn number means: monsters, then three special encounters.
enum class Encounter { monster, king, jewel_keeper, magician };

// The encounter draw: the remainder by mon_cnt plus 3, so it ranges over 3 to
// mon_cnt + 2 and monsters 0, 1 and 2 of a level file are never met. mon_cnt >= 1.
int encounter_draw(int random, int mon_cnt);
// mon_cnt is the king, mon_cnt + 1 the jewel keeper, mon_cnt + 2 the magician, any
// other draw the monster of that index.
Encounter encounter_of(int draw, int mon_cnt);
// The fewest monster records with which a draw can meet a monster at all.
constexpr int kFewestMonsters = 4;

// Gold and experience a monster is worth.
struct Reward {
  std::int32_t gold = 0;
  std::int32_t exp = 0;
};
// The fights a day whose rewards pay at `fights_max`: the table has rows for 10, 15, 20
// and 25 (the values zorvcfg offers, and 10), and any other value is paid as the nearest
// of them, the lower one on a tie.
int reward_fights_of(int fights_max);
// The reward of a monster of toughness `toughness` (mstrenth + mdefence) on `level`,
// with `fights_max` fights a day, read as reward_fights_of(fights_max).
Reward monster_reward(int fights_max, int level, int toughness);

// Both sides of one encounter.
struct FightSides {
  int base_st = 0;  // strength x weapon: an attack value above it means a grenade is active
  int you_st = 0, you_def = 0, you_hp = 0;
  int mon_st = 0, mon_def = 0, mon_hp = 0;
};
// The sides of a player and a monster as the encounter starts.
FightSides sides_of(const user_base& u, const monster& m);

// What one attack did.
struct Exchange {
  int you = 0;                  // damage dealt by the player (0: a miss)
  int mons = 0;                 // damage dealt by the monster
  bool monster_struck = false;  // false when the player's blow killed it first
};
// One attack with the four numbers n[0] to n[3] (each 0 to 4): the player's blow
// (n[2] x attack - n[1] x the monster's defence, or the grenade's full attack value), then
// the monster's, if it lives (n[0] x its strength - n[3] x defence); nothing below 0.
// Lowers the hit points of `s`, never below 0.
Exchange attack_exchange(FightSides& s, const int n[4]);
// A grenade: the attack value becomes level x 100 for the rest of the encounter.
void throw_grenade(FightSides& s, int level);

// The blow a running player takes: the random number's remainder by 5 x level
// (0: he gets away unhurt).
int run_damage(int random, int level);

// The king's gift for a record: 1000 x level to a penniless player whose weapon number
// is below his level, 500 x level to another penniless one, 250 x level to the rest.
std::int32_t king_gift(const user_base& u, int level);

// One encounter for the caller in the hills: a monster, the king's gift, the jewel keeper
// or the magician. A monster fight ends with the monster dead, the caller escaped or
// dead (which ends the program). A level file with fewer than kFewestMonsters records
// holds no monster to meet: the caller is told so and no fight is used.
void fight();

// Gives the caller the king's gift of gold and tells him. Always 0.
int king_send();

// An exit routine, run before the exit handler saves: a caller who hung up in the middle of
// a monster fight has run away. The fight is used and the monster lands the blow of a run
// (run_damage), and a blow that takes his last hit points kills him as it kills a runner.
// Outside a fight, or when the caller is still there, it does nothing.
void run_from_fight_left_by_hang_up();
