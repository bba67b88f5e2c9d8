/*
 * Plays one scripted player through his career, one visit a day, on the game's global state g.
 * play_visit copies the record u_ into g.user, runs the day's reset and interest, then loops over
 * king, cities, caves and hills until the player is dead, knighted or out of fights, and copies
 * the record back. The steps in between change that record through me() and add their figures to
 * visit_. in_hills_ tracks where the player stands, so that village commands are written from the
 * village menu. Because g is shared, a second career must not be built or played while a visit
 * runs.
 */
#include "data/tools/careers.h"

#include <cmath>
#include <cstdio>

#include "game/cities/exchange.h"
#include "game/cities/streets.h"
#include "game/core/gold.h"
#include "game/core/player_status.h"
#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/record_store.h"
#include "game/core/registration.h"
#include "game/core/state.h"
#include "game/daily/maintenance.h"
#include "game/hills/combat.h"
#include "game/hills/healer.h"
#include "game/hills/jewels.h"
#include "game/village/castle.h"
#include "game/village/shops.h"
#include "records/install_files.h"
#include "records/record_file.h"

namespace balance {

namespace {

// The rate of the currency exchange: a shortfall of 250 dollars takes 3 gold pieces, since
// go_to_city rounds up.
constexpr float kDollarsPerGold = 100.0f;
constexpr int kBestItem = 15;
// Gold a player keeps on hand or in the bank after buying gear: three full heals.
constexpr int kHealsKept = 3;
// Enough passes of a visit's loop for any day; a day ends long before.
constexpr int kMostSteps = 10000;

}  // namespace

// On failure the members read so far stay filled, so the object is of use only after true.
// monsters[0] stays empty, which lets a level index the array directly.
bool Installation::load(const std::string& dir, std::string& error) {
  std::vector<config> cfg;
  if (!read_records(dir + "zorv.cfg", cfg) || cfg.empty()) {
    error = "cannot read " + dir + "zorv.cfg";
    return false;
  }
  conf = cfg[0];
  for (int level = 1; level <= 12; ++level) {
    const std::string name = level_file_name(level);
    if (!read_records(dir + name, monsters[level]) ||
        static_cast<int>(monsters[level].size()) < kFewestMonsters) {
      error = "cannot read " + dir + name;
      return false;
    }
  }
  // The quest index 4 * level - 4 + s reaches 48 for the fourth item of level 12, hence 49
  // records.
  if (!read_records(dir + "item_01.dat", story) || story.size() < 49) {
    error = "cannot read " + dir + "item_01.dat (49 records)";
    return false;
  }
  return true;
}

const std::vector<Plan>& plans() {
  static const std::vector<Plan> all = {
      {"careful", Strategy::careful, 15},          {"casual", Strategy::casual, 15},
      {"casual, 20 fights", Strategy::casual, 20}, {"grenade", Strategy::grenade, 15},
      {"quester", Strategy::quester, 15},
  };
  return all;
}

// Keeps a reference to inst, which must outlive the career, but its own copy of the plan. The new
// record is made inside the game's table, because int_dbase works on g, and is then copied out to
// u_.
Career::Career(const Installation& inst, const Plan& plan, unsigned seed)
    : inst_(inst), plan_(plan), seed_(seed), u_(zero_record<user_base>()) {
  g.conf = inst_.conf;
  g.conf.fights_max = static_cast<int16_t>(plan_.fights_max);
  g.ems2 = 0;
  g.user.assign(1, zero_record<user_base>());
  g.cur_user = 0;
  g.user_cnt = 0;
  int_dbase("~!Tester", "~*M");
  u_ = g.user[0];
}

user_base& Career::me() { return cur(); }

// 30 points per level: 30 on level 1, 360 on level 12.
int Career::full_hp() const { return 30 * cur().level; }

// The draw is used as an index without a check, so it must be below the size of the level's list;
// encounter passes it only when encounter_of has called it a monster.
const monster& Career::monster_of(int draw) const {
  return inst_.monsters[g.user[0].level][static_cast<size_t>(draw)];
}

void Career::key(const std::string& k) {
  if (writing_keys_) keys_ += k;
}

// Writes its key only on a real change of place, so callers may ask for the hills or the village
// without knowing where the player is.
void Career::enter_hills() {
  if (in_hills_) return;
  key("h");
  in_hills_ = true;
}

void Career::leave_hills() {
  if (!in_hills_) return;
  key("r");
  in_hills_ = false;
}

Visit Career::play_visit() {
  ++day_;
  // One seed for the whole visit, as the game seeds its generator once a visit.
  zsrand(seed_ * 7919u + static_cast<unsigned>(day_));
  // Another career may have used g since the last visit, so the configuration and the player table
  // are set up again each time.
  g.conf = inst_.conf;
  g.conf.fights_max = static_cast<int16_t>(plan_.fights_max);
  g.ems2 = 0;
  g.user.assign(1, u_);
  g.cur_user = 0;
  g.user_cnt = 1;
  visit_ = Visit{};
  visit_.level = u_.level;
  dead_ = false;
  in_hills_ = false;
  grenades_bought_ = false;

  // The start-up of a new day: the caller's reset, then the banks' interest.
  reset_user();
  pay_interest(me());
  g.level_ = me().level;
  g.user_hp = full_hp();

  // Not every pass uses up a fight: the king's gift, a refused offer and an unhurt escape cost
  // none. The loop therefore ends on the fight count, death or knighthood, with kMostSteps as the
  // upper bound.
  for (int step = 0; step < kMostSteps && !dead_ && !visit_.knighted; ++step) {
    if (king_ready()) {
      see_king();
      continue;
    }
    go_to_city();
    go_to_caves();
    // The caves may just have given him the jewel or sword; going round again takes him to the
    // king before he risks a fight.
    if (king_ready()) continue;
    if (me().fights <= 0) break;
    encounter();
  }
  leave_hills();
  if (!dead_ && !visit_.knighted) {
    buy_gear();
    deposit_all();
  }
  visit_.experience = me().experience;
  visit_.offer = keeper_offer(me());
  u_ = me();
  return visit_;
}

bool Career::king_ready() {
  const user_base& u = me();
  // The quester keeps his level's first jewel for the keeper.
  if (plan_.strategy == Strategy::quester && !sold_this_level_ && u.level < 12) return false;
  return (u.jewel || u.sword) && u.experience >= needed_exper(u.level);
}

// Takes two calls when the king has not been seen: the first only marks the audience and returns,
// and as king_ready still holds, the visit's loop comes straight back for the raise or the
// knighthood.
void Career::see_king() {
  leave_hills();
  keys_complete_ = false;
  user_base& u = me();
  if (!u.seen_king) {  // the first audience is only the king's speech
    u.seen_king = 1;
    return;
  }
  if (u.level >= 12) {
    visit_.knighted = true;
    return;
  }
  raise_record(u);
  sold_this_level_ = false;
  // These two are kept outside the record, so they must follow the level that raise_record has
  // just set.
  g.level_ = u.level;
  g.user_hp = 30 * u.level;
}

// Adds up the quest items of the level that are neither used in the caves nor carried. Level 3
// uses the story records 9 to 12; an item counts as carried when its slot holds the current level.
// The sum is rounded up so that the exchange is not a few cents short.
long Career::quest_dollars_needed() const {
  const user_base& u = g.user[0];
  const int16_t* seen[4] = {&u.seen_2, &u.seen_3, &u.seen_4, &u.seen_5};
  double dollars = 0;
  for (int s = 1; s <= 4; ++s)
    if (!*seen[s - 1] && u.item[s] != u.level)
      dollars += inst_.story[static_cast<size_t>(4 * u.level - 4 + s)].amt_item;
  return static_cast<long>(std::ceil(dollars));
}

bool Career::wants_grenades() const {
  return plan_.strategy == Strategy::grenade && !grenades_bought_ &&
         g.user[0].item[0] < kMostBulkItems;
}

void Career::go_to_city() {
  user_base& u = me();
  if (u.jewel || u.sword) return;  // the time module refuses to leave with it
  const float grenade = inst_.story[0].amt_item;
  double dollars = static_cast<double>(quest_dollars_needed());
  if (wants_grenades()) dollars += static_cast<double>(grenade) * (kMostBulkItems - u.item[0]);
  // With 1250 dollars wanted and 300 in the wallet, 950 are missing, so 10 gold pieces are changed
  // and 50 dollars remain as change.
  const double short_by = dollars - static_cast<double>(u.currency);
  long gold = short_by > 0 ? static_cast<long>(std::ceil(short_by / kDollarsPerGold)) : 0;
  if (gold > exchange_allowance_left(u)) gold = exchange_allowance_left(u);
  if (gold > static_cast<long>(me().money)) withdraw(gold - static_cast<long>(me().money));
  user_base& v = me();
  // The bank may have held less than was asked for, so the exchange is cut again to the gold now
  // in hand.
  if (gold > static_cast<long>(v.money)) gold = static_cast<long>(v.money);

  // What the wallet buys after the exchange: the grenade player's five grenades first,
  // then the quest's items in order.
  const float wallet = v.currency + static_cast<float>(gold) * kDollarsPerGold;
  float left = wallet;
  int bought[5] = {0, 0, 0, 0, 0};
  if (wants_grenades() && grenade > 0) {
    while (v.item[0] + bought[0] < kMostBulkItems && left >= grenade) {
      left -= grenade;
      ++bought[0];
    }
  }
  const int16_t* seen[4] = {&v.seen_2, &v.seen_3, &v.seen_4, &v.seen_5};
  float quest_spent = 0;
  for (int s = 1; s <= 4; ++s) {
    if (*seen[s - 1] || v.item[s] == v.level) continue;
    const float price = inst_.story[static_cast<size_t>(4 * v.level - 4 + s)].amt_item;
    if (left < price) break;  // the items are handed over in order: buy them in order
    left -= price;
    quest_spent += price;
    bought[s] = 1;
  }
  if (gold == 0 && left == wallet) return;  // nothing to change, nothing to buy: no trip
  leave_hills();
  keys_complete_ = false;
  v.money -= static_cast<std::uint32_t>(gold);
  v.exchange = static_cast<int16_t>(v.exchange + gold);
  v.currency = left;
  v.item[0] = static_cast<int16_t>(v.item[0] + bought[0]);
  if (plan_.strategy == Strategy::grenade) grenades_bought_ = true;
  // The slot stores the level, not a count; go_to_caves accepts an item only when this number
  // equals the player's level.
  for (int s = 1; s <= 4; ++s)
    if (bought[s]) v.item[s] = v.level;
  // While a sold jewel's quest is being repeated, its items count against the keeper's pay, in
  // whole gold pieces: 250 dollars take off 2.
  if (sold_on_day_) visit_.keeper_gold -= static_cast<long>(quest_spent / kDollarsPerGold);
}

// Uses up the carried items in order, one a pass, until one is missing or the gate opens. s is the
// first slot not yet done: with seen_2 and seen_3 set it is 3. The fourth item gives the jewel, or
// the sword on level 12.
void Career::go_to_caves() {
  for (;;) {
    user_base& u = me();
    if (u.seen_5) return;
    const int s = 1 + (u.seen_2 != 0) + (u.seen_3 != 0) + (u.seen_4 != 0);
    if (u.item[s] != u.level) return;
    leave_hills();
    keys_complete_ = false;
    u.item[s] = 0;
    int16_t* seen[4] = {&u.seen_2, &u.seen_3, &u.seen_4, &u.seen_5};
    *seen[s - 1] = 1;
    if (s < 4) continue;
    if (u.level < 12)
      u.jewel = 1;
    else
      u.sword = 1;
    // A jewel sold on day 5 and won again on day 7 counts 2 days; a quest repeated on the day of
    // the sale counts 1.
    if (sold_on_day_) {
      const int days = day_ - sold_on_day_;
      visit_.redo_days += days > 0 ? days : 1;
      sold_on_day_ = 0;
    }
  }
}

// Takes at most what the bank holds and may take nothing, so callers must look at the money in
// hand afterwards. The bank is reached from the village, so a player in the hills leaves and
// returns.
void Career::withdraw(long gold) {
  user_base& u = me();
  if (gold > static_cast<long>(u.bank)) gold = static_cast<long>(u.bank);
  if (gold <= 0) return;
  const bool was_in_hills = in_hills_;
  leave_hills();
  key("bwj" + std::to_string(gold) + "\rr");
  u.bank -= static_cast<std::uint32_t>(gold);
  add_gold(u.money, static_cast<std::uint32_t>(gold));
  if (was_in_hills) enter_hills();
}

void Career::deposit_all() {
  user_base& u = me();
  if (u.money == 0) return;
  leave_hills();
  key("bdar");
  add_gold(u.bank, u.money);
  u.money = 0;
}

// Buys one step of the cheaper upgrade per pass, the weapon on a tie. Half the old item's price is
// taken off: a step from 400 to 1000 gold costs 800. As the cheaper one is tried first, the loop
// can stop as soon as it would eat into the reserve.
void Career::buy_gear() {
  for (;;) {
    user_base& u = me();
    const long reserve = static_cast<long>(kHealPrice) * full_hp() * kHealsKept;
    auto cost_of = [](int have) { return price_of(have + 1) - price_of(have) / 2; };
    const bool weapon_up = u.weapon < kBestItem, armor_up = u.armor < kBestItem;
    if (!weapon_up && !armor_up) return;
    const bool weapon = weapon_up && (!armor_up || cost_of(u.weapon) <= cost_of(u.armor));
    const long cost = cost_of(weapon ? u.weapon : u.armor);
    if (static_cast<long long>(u.money) + u.bank < cost + reserve) return;
    if (cost > static_cast<long>(u.money)) withdraw(cost - static_cast<long>(u.money));
    user_base& v = me();
    const int next = (weapon ? v.weapon : v.armor) + 1;
    key(std::string(weapon ? "w" : "a") + std::to_string(next) + "\ry ");
    v.money -= static_cast<std::uint32_t>(cost);
    (weapon ? v.weapon : v.armor) = static_cast<int16_t>(next);
  }
}

void Career::heal_before_fight() {
  const user_base& u = me();
  const int missing = full_hp() - u.hitpt;
  if (missing <= 0) return;
  // Whole numbers keep the 70 % limit exact: on level 2, with 60 points in full, he goes on at 42
  // and heals at 41.
  if (plan_.strategy == Strategy::casual && u.hitpt * 10 >= full_hp() * 7) return;
  const long cost = static_cast<long>(kHealPrice) * missing;
  if (cost > static_cast<long>(u.money)) withdraw(cost - static_cast<long>(u.money));
  user_base& v = me();
  // The money in hand may not pay for all missing points, so the record and the price both follow
  // h.points.
  const Healing h = heal_points(missing, missing, v.money);
  key("hh ");
  v.hitpt = static_cast<int16_t>(v.hitpt + h.points);
  v.money -= static_cast<std::uint32_t>(kHealPrice * h.points);
  visit_.fight_gold -= kHealPrice * h.points;
}

// Draws again until something happens that ends the encounter. Only a finished fight or a run that
// hurt takes one of the day's fights.
void Career::encounter() {
  enter_hills();
  heal_before_fight();
  key("g");
  for (;;) {
    user_base& u = me();
    const int mon_cnt = static_cast<int>(inst_.monsters[u.level].size());
    int draw = encounter_draw(zrand(), mon_cnt);
    if (u.money == 0 && u.bank == 0) draw = mon_cnt;
    switch (encounter_of(draw, mon_cnt)) {
      case Encounter::king:
        add_gold(u.money, static_cast<std::uint32_t>(king_gift(u, u.level)));
        key(" ");
        return;
      case Encounter::jewel_keeper:
        // This break leaves only the switch, so the loop draws again; the magician's case below
        // does the same for a player who has the cloak.
        if (!u.jewel) break;
        if (plan_.strategy != Strategy::quester) {
          key("n");
          return;
        }
        {
          const long offer = keeper_offer(u);
          add_gold(u.money, static_cast<std::uint32_t>(offer));
          u.jewel = 0;
          // Clearing the four marks starts the level's quest afresh, and sold_this_level_ then
          // lets king_ready accept the next jewel.
          u.seen_2 = u.seen_3 = u.seen_4 = u.seen_5 = 0;
          visit_.keeper_gold += offer;
          sold_on_day_ = day_;
          sold_this_level_ = true;
          ++visit_.sales;
          key("y ");
        }
        return;
      case Encounter::magician:
        if (u.cloak) break;
        key("n");
        return;
      case Encounter::monster: fight_monster(monster_of(draw)); return;
    }
  }
}

// Fights round by round on the copy s and writes the hit points back to the record as they change.
// The run is decided before each blow: against strength 5 a careful player runs at 20 points or
// fewer, while a casual one with 60 in full runs below 24. Nobody runs while a grenade is working.
void Career::fight_monster(const monster& m) {
  user_base& u = me();
  FightSides s = sides_of(u, m);
  const Reward reward = monster_reward(g.conf.fights_max, u.level, m.mstrenth + m.mdefence);
  const int full = full_hp();
  const bool careful = plan_.strategy != Strategy::casual;
  for (;;) {
    const bool grenade_active = s.you_st > s.base_st;
    const bool throw_one = plan_.strategy == Strategy::grenade && !grenade_active && u.item[0] > 0;
    const bool run = !throw_one && !grenade_active &&
                     (careful ? s.you_hp <= 4 * s.mon_st : s.you_hp * 10 < full * 4);
    if (run) {
      key("r");
      const int hit = run_damage(zrand(), u.level);
      if (hit == 0) return;  // away unhurt: no fight used
      s.you_hp -= hit;
      u.hitpt = static_cast<int16_t>(s.you_hp);
      if (s.you_hp <= 0) return die();
      u.fights = static_cast<int16_t>(u.fights - 1);
      key(" ");
      return;
    }
    if (throw_one) {
      key("u");
      throw_grenade(s, u.level);
      --u.item[0];
    } else {
      key("a");
    }
    int n[4];
    for (int& v : n) v = zrand() % 5;
    const Exchange e = attack_exchange(s, n);
    if (e.monster_struck && e.mons > 0) u.hitpt = static_cast<int16_t>(s.you_hp);
    // The monster's end is checked before the player's, so a won exchange pays its reward first.
    if (s.mon_hp == 0) {
      add_gold(u.money, static_cast<std::uint32_t>(reward.gold));
      u.experience += reward.exp;
      u.fights = static_cast<int16_t>(u.fights - 1);
      visit_.fight_gold += reward.gold;
      key(" ");
      return;
    }
    if (s.you_hp == 0) return die();
  }
}

// Takes a tenth of the experience, rounded down (1234 becomes 1111), and the gold in hand; the
// bank is untouched. dead_ ends the visit's loop and keeps the evening's shopping from running.
void Career::die() {
  user_base& u = me();
  u.experience -= u.experience / 10;
  set_status(u, PlayerStatus::killed_today);
  u.money = 0;
  u.hitpt = 0;
  key(" ");
  dead_ = true;
  visit_.died = true;
}

}  // namespace balance
