// Careers of scripted players, played day by day with the game's own rules: the balance
// tool (balance.cpp) averages many of them per strategy into its table and its plot.
//
// A career is a new player who comes once a day (one visit, one seed of the game's
// generator) until the king knights him. Each visit follows the order a player keeps:
// the king when he carries the jewel and has the experience, the modern cities for the
// level's quest items (and grenades) with the day's currency exchange, the caves, then
// the day's monster fights in the hills with the healer, and at the end the armor and
// weapon shops and the bank. What the visit does to the record is done by the game's
// functions wherever the game has one without a screen: the new-day reset, the bank
// interest, the encounter draw, the blows, the run, the rewards, the king's gift, the
// healer, the exchange allowance, the shop prices, the keeper's offer, the king's
// experience table and his raise. The record lives in the game's player table (g.user) during a
// visit, so those functions see it as the caller's.
#pragma once

#include <string>
#include <vector>

#include "records/records.h"

namespace balance {

// The data of one game directory the careers play against.
struct Installation {
  config conf = zero_record<config>();
  std::vector<monster> monsters[13];  // by level, 1 to 12
  std::vector<gameitem> story;        // item_01.dat: the set before the first knighthood
  // Reads zorv.cfg, level_01.dat to level_12.dat and item_01.dat of `dir` (ending with
  // '/'); false with `error` set when one is missing or too short.
  bool load(const std::string& dir, std::string& error);
};

// How a player fights, heals and spends.
enum class Strategy {
  careful,  // heals to full before each fight, runs when the next blow could kill
  casual,   // heals below 70 % of his hit points, runs below 40 %
  grenade,  // careful, fills up to five grenades once a day before buying the quest's
            // items, and throws one at every monster while he has one
  quester,  // careful, and sells his first jewel of each level (but the last) to the
            // keeper, then does the quest again for the king
};

struct Plan {
  const char* name;
  Strategy strategy;
  int fights_max;  // the configuration's fights a day for this plan
};

// The five plans of the table.
const std::vector<Plan>& plans();

// What one visit did, for the averages.
struct Visit {
  int level = 0;          // the level the visit began on
  bool died = false;      // killed by a monster
  long experience = 0;    // at the end of the visit
  long fight_gold = 0;    // won from monsters, less what the healer took
  long keeper_gold = 0;   // the keeper's pay, less the quest items bought again
  int redo_days = 0;      // days from selling a jewel until the gate opened again
  int sales = 0;          // jewels sold to the keeper
  long offer = 0;         // what the keeper would offer for a jewel at the end
  bool knighted = false;  // the king knighted him in this visit
};

class Career {
 public:
  // A new player of `plan` on `inst`; `seed` makes each career's visits its own.
  Career(const Installation& inst, const Plan& plan, unsigned seed);

  // One visit on the next day.
  Visit play_visit();
  // The record between visits (the player of the game's table during one).
  user_base& record() { return u_; }
  int day() const { return day_; }

  // For the whole-visit test: the caller's keys of each visit, from the village menu back
  // to it (a caller who answers without ANSI). complete() is false once the visit did
  // something whose keys are not written (the modern cities, the castle).
  void write_keys(bool on) { writing_keys_ = on; }
  const std::string& keys() const { return keys_; }
  bool complete() const { return keys_complete_; }
  void clear_keys() {
    keys_.clear();
    keys_complete_ = true;
  }

 private:
  user_base& me();
  int full_hp() const;
  const monster& monster_of(int draw) const;
  void key(const std::string& k);
  void enter_hills();
  void leave_hills();

  bool king_ready();
  void see_king();
  void go_to_city();
  void go_to_caves();
  void withdraw(long gold);
  void deposit_all();
  void buy_gear();
  void heal_before_fight();
  void encounter();
  void fight_monster(const monster& m);
  void die();
  bool wants_grenades() const;
  long quest_dollars_needed() const;

  const Installation& inst_;
  Plan plan_;
  unsigned seed_;
  user_base u_;
  int day_ = 0;
  Visit visit_;
  bool dead_ = false;
  bool in_hills_ = false;
  int sold_on_day_ = 0;  // the day of the last sale to the keeper, 0 after the gate opens
  bool sold_this_level_ = false;
  bool grenades_bought_ = false;  // the grenade player fills up once a visit
  bool writing_keys_ = false;
  bool keys_complete_ = true;
  std::string keys_;
};

}  // namespace balance
