#include "game/hills/combat.h"

#include <cstdlib>
#include <string>

#include "door/door.h"
#include "game/board/news.h"
#include "game/core/colour_text.h"
#include "game/core/colours.h"
#include "game/core/gold.h"
#include "game/core/menu.h"
#include "game/core/pause.h"
#include "game/core/player_list.h"
#include "game/core/player_status.h"
#include "game/core/random.h"
#include "game/core/shared_io.h"
#include "game/core/state.h"
#include "game/hills/healer.h"
#include "game/hills/jewels.h"
#include "records/field.h"

// ---- The rules ------------------------------------------------------------------------

int encounter_draw(int random, int mon_cnt) { return random % mon_cnt + 3; }

Encounter encounter_of(int draw, int mon_cnt) {
  if (draw == mon_cnt) return Encounter::king;
  if (draw == mon_cnt + 1) return Encounter::jewel_keeper;
  if (draw == mon_cnt + 2) return Encounter::magician;
  return Encounter::monster;
}

namespace {

// Gold and experience per level for the bands T <= 4L, 4L < T <= 8L and T > 8L. The row
// for 25 is four fifths of the row for 20, so that a day of 25 fights pays about what a
// day of 20 does.
struct RewardRow {
  int fights_max;
  int band[3][2];
};
constexpr RewardRow kRewardRows[] = {
    {10, {{320, 160}, {320, 200}, {400, 240}}},
    {15, {{214, 110}, {240, 136}, {270, 160}}},
    {20, {{160, 80}, {180, 100}, {200, 120}}},
    {25, {{128, 64}, {144, 80}, {160, 96}}},
};

const RewardRow& reward_row(int fights_max) {
  const RewardRow* nearest = &kRewardRows[0];
  for (const RewardRow& row : kRewardRows)
    if (std::abs(row.fights_max - fights_max) < std::abs(nearest->fights_max - fights_max))
      nearest = &row;
  return *nearest;
}

}  // namespace

int reward_fights_of(int fights_max) { return reward_row(fights_max).fights_max; }

Reward monster_reward(int fights_max, int level, int toughness) {
  const int band = toughness > 8 * level ? 2 : toughness > 4 * level ? 1 : 0;
  const RewardRow& row = reward_row(fights_max);
  return {static_cast<std::int32_t>(row.band[band][0] * level),
          static_cast<std::int32_t>(row.band[band][1] * level)};
}

FightSides sides_of(const user_base& u, const monster& m) {
  FightSides s;
  // The attack and defence values are 16-bit, as the record's fields are.
  s.base_st = s.you_st = static_cast<int16_t>(u.strength * u.weapon);
  s.you_def = static_cast<int16_t>(u.defence * u.armor);
  s.you_hp = u.hitpt;
  s.mon_st = m.mstrenth;
  s.mon_def = m.mdefence;
  s.mon_hp = m.mhitpt;
  return s;
}

Exchange attack_exchange(FightSides& s, const int n[4]) {
  Exchange e;
  e.you = s.you_st > s.base_st ? s.you_st : n[2] * s.you_st - n[1] * s.mon_def;
  if (e.you < 0) e.you = 0;
  s.mon_hp -= e.you;
  if (s.mon_hp < 0) s.mon_hp = 0;
  if (s.mon_hp > 0) {
    e.monster_struck = true;
    e.mons = n[0] * s.mon_st - n[3] * s.you_def;
    if (e.mons < 0) e.mons = 0;
    s.you_hp -= e.mons;
    if (s.you_hp < 0) s.you_hp = 0;
  }
  return e;
}

void throw_grenade(FightSides& s, int level) { s.you_st = level * 100; }

int run_damage(int random, int level) { return random % (5 * level); }

std::int32_t king_gift(const user_base& u, int level) {
  if (u.money == 0 && u.bank == 0) return (u.weapon < level ? 1000 : 500) * level;
  return 250 * level;
}

int king_send() {
  user_base& u = cur();
  const std::int32_t gift = king_gift(u, g.level_);
  set_colour(kWhite);
  TDPrintf("\nThe king has sent you %ld gold pieces!", static_cast<long>(gift));
  add_gold(u.money, static_cast<std::uint32_t>(gift));
  putscol("~2", 0, 0);
  return 0;
}

// ---- The screens ----------------------------------------------------------------------

namespace {

// How an encounter call ends: done, or a new draw (a monster without hit points that
// the caller chose to leave).
enum class Next { done, draw_again };

// The pause between looks at the clock while a draw waits for a new second.
constexpr int kRedrawStepMs = 50;

// The monster met and how its texts are printed.
struct Foe {
  std::string des, weapon, pre;
  explicit Foe(const monster& m)
      : des(field_text(m.mdes)), weapon(field_text(m.mweapon)), pre(field_text(m.pre)) {}
  bool article() const { return !pre.empty(); }
  // "the" in front of the name in the lines after the first.
  const char* prefix() const { return article() ? "the" : ""; }
};

// The encounter in progress: the sides, the fights left when it began, and the colour
// that alternates on every miss.
struct Battle {
  Foe foe;
  FightSides s;
  int fights_;
  Reward reward;
  int colors = 2;
  bool contin = false;
};

// A draw again keeps the pace it has always had: it comes with the clock's next second,
// reached by sleeping. (The visit's generator would give a new number at once; the pause
// is the encounter's rhythm on the screen, not a need of the draw.)
void wait_for_next_second() {
  const std::time_t now = clock_now().wall_seconds();
  while (clock_now().wall_seconds() == now) clock_now().sleep_ms(kRedrawStepMs);
}

void show_status(const Battle& b) {
  set_colour(kYellow);
  TDPrintf(b.foe.article() ? " \n\nThe %s hit points : %d \n" : " \n\n%s hit points : %d \n",
           b.foe.des.c_str(), b.s.mon_hp);
  set_colour(kMagenta);
  TDPrintf("\nYour hit points : %d", b.s.you_hp);
}

void show_meeting(const Battle& b) {
  if (g.ansi) TDGotoXY(1, 1);
  putscol(b.foe.article() ? "You run into " : "You run into", 5, 0);
  putscol(b.foe.pre, 0, 0);
  set_colour(kLightGreen);
  TDPrintf(" %s", b.foe.des.c_str());
  putscol("\n~2You get the first hit", 2, 0);
}

void show_fighting(const Battle& b) {
  TDClrScr();
  if (g.ansi) TDGotoXY(1, 2);
  putscol(b.foe.article() ? "You are fighting " : "You are fighting", 0, 0);
  putscol(b.foe.pre, 0, 0);
  set_colour(kLightGreen);
  TDPrintf(" %s", b.foe.des.c_str());
  if (g.ansi) TDGotoXY(1, 6);
  show_status(b);
}

void show_choices(std::initializer_list<MenuRow> rows) {
  if (g.ansi) TDGotoXY(1, 11);
  draw_rows(rows);
}

// "<name> hits you with <weapon> for : <n> hit points", as the monster's blow is told.
void show_monster_hit(const Battle& b, const char* the_form, const char* plain_form,
                      const char* hits, int mons) {
  set_colour(kLightGreen);
  TDPrintf(b.foe.article() ? the_form : plain_form, b.foe.des.c_str());
  set_colour(kGreen);
  TDPrintf("%s", hits);
  set_colour(kLightGreen);
  TDPrintf("%s ", b.foe.weapon.c_str());
  set_colour(kGreen);
  TDPrintf("for : ");
  set_colour(kRed);
  TDPrintf("%d ", mons);
  set_colour(kGreen);
  TDPrintf("hit points");
}

// The fight is over: from here a hang-up is no longer a run from it.
void fight_settled() { g.monster_fought = -1; }

// The caller has gone, as the door's key wait sees it: the carrier lost or the hang-up
// signal caught (a sysop's quit key or an idle time-out leave him there).
bool caller_has_gone() { return hangup_signalled || !TDCommIsCarrier(); }

// A caller killed by `foe`: a tenth of his experience and the gold he carries are lost, he
// is dead until tomorrow, and the daily news tells of it.
void record_death(const Foe& foe) {
  user_base& u = cur();
  u.experience -= u.experience / 10;
  set_status(u, PlayerStatus::killed_today);
  u.money = 0;
  u.hitpt = 0;
  const std::string alias(field_text(u.alias));
  write_news(alias + " ~&was killed by " + foe.prefix() + (foe.article() ? " " : "") + foe.des +
             "\n");
}

[[noreturn]] void die(const Battle& b) {
  fight_settled();
  set_colour(kRed);
  if (b.foe.article())
    TDPrintf("\n\nYou were killed by %s %s", b.foe.prefix(), b.foe.des.c_str());
  else
    TDPrintf("\n\n\nYou were killed by %s%s", b.foe.prefix(), b.foe.des.c_str());
  const user_base& u = cur();
  set_colour(kYellow);
  TDPrintf("\n\nYou lost %ld experience and %ld gold pieces.\n\n\n\n",
           static_cast<long>(u.experience / 10), static_cast<long>(u.money));
  record_death(b.foe);
  TDGetch();
  end_program(0);
}

void run_away(Battle& b) {
  fight_settled();
  TDClrScr();
  const int mons = run_damage(draw_rand(), g.level_);
  if (g.ansi) TDGotoXY(1, 6);
  if (mons == 0) return;
  show_monster_hit(b, "\n\nThe %s", "\n\n%s", " hits you with  ", mons);
  b.s.you_hp -= mons;
  cur().hitpt = static_cast<int16_t>(b.s.you_hp);
  if (b.s.you_hp <= 0) die(b);
  cur().fights = static_cast<int16_t>(b.fights_ - 1);
  TDGetch();
}

void win(const Battle& b) {
  fight_settled();
  set_colour(kWhite);
  TDPrintf(b.foe.article() ? "\n\nYou killed %s %s" : "\n\nYou killed %s%s", b.foe.prefix(),
           b.foe.des.c_str());
  user_base& u = cur();
  add_gold(u.money, static_cast<std::uint32_t>(b.reward.gold));
  u.experience += b.reward.exp;
  u.fights = static_cast<int16_t>(b.fights_ - 1);
  TDPrintf("\n\nYou receive %ld experience and %ld in gold", static_cast<long>(b.reward.exp),
           static_cast<long>(b.reward.gold));
  int_list();
  sort_list();
  TDGetch();
}

void show_player_blow(Battle& b, int you) {
  if (you > 0) {
    TDPrintf(b.foe.article() ? "\n\nYou hit %s " : "\n\nYou hit %s", b.foe.prefix());
    set_colour(kLightGreen);
    putscol(b.foe.des, 0, 0);
    set_colour(kGreen);
    TDPrintf(" for : ");
    set_colour(kYellow);
    TDPrintf("%d ", you);
    set_colour(kGreen);
    TDPrintf("hit points");
    return;
  }
  b.colors = b.colors == 2 ? 7 : 2;
  TDSetColor(b.colors, 0);
  TDPrintf(b.foe.article() ? "\n\nYou missed %s " : "\n\nYou missed %s", b.foe.prefix());
  set_colour(kLightGreen);
  TDPrintf("%s ", b.foe.des.c_str());
  TDSetColor(b.colors, 0);
  TDPrintf("completly");
  set_colour(kGreen);
}

void show_monster_blow(const Battle& b, int mons) {
  if (mons > 0) {
    show_monster_hit(b, "\n\nThe %s ", "\n\n%s, ", "hit you with  ", mons);
    return;
  }
  set_colour(kLightGreen);
  TDPrintf(b.foe.article() ? "\n\nThe %s " : "\n\n%s ", b.foe.des.c_str());
  TDSetColor(b.colors, 0);
  TDPrintf("missed You completly");
  set_colour(kGreen);
}

// One attack; true when the encounter is over (the monster is dead).
bool attack(Battle& b) {
  TDClrScr();
  int n[4];
  draw_blow_numbers(n);
  const Exchange e = attack_exchange(b.s, n);
  show_player_blow(b, e.you);
  if (e.monster_struck) {
    show_monster_blow(b, e.mons);
    // Wounds go into the record at once: a caller who runs or wins keeps them.
    if (e.mons > 0) cur().hitpt = static_cast<int16_t>(b.s.you_hp);
  }
  show_status(b);
  if (b.s.mon_hp == 0) {
    win(b);
    return true;
  }
  if (b.s.you_hp == 0) die(b);
  return false;
}

// In front of a monster without hit points a key that does not attack ends the turns:
// Q ends the program, any other key leads to a new encounter.
Next leave_or_draw_again() {
  fight_settled();
  TDPrintf("\n\n\nEnter Q to quit or any other key to attack");
  if (get_key_upper() != 'Q') return Next::draw_again;
  set_colour(kLightCyan);
  TDPrintf("Q\n\n");
  end_program(0);
}

// U: a grenade when the caller has one; true when it was thrown (the turn then attacks).
bool use_grenade(Battle& b) {
  // A count of 0 or below is no grenades at all.
  if (cur().item[0] <= 0) {
    TDPrintf("\nYou don't have any grenades");
    TDGetch();
    return false;
  }
  throw_grenade(b.s, cur().level);
  --cur().item[0];
  return true;
}

Next fight_monster(int index) {
  const monster& m = g.mon[index];
  Battle b{Foe(m), sides_of(cur(), m), cur().fights, {}};
  b.reward = monster_reward(g.conf.fights_max, cur().level, m.mstrenth + m.mdefence);
  // Until the fight is settled a hang-up counts as running away from it.
  g.monster_fought = index;
  show_meeting(b);
  // What the key of a turn chose; a key without a row shows the fight again.
  enum class Choice { other_key, attack, no_attack };
  Choice choice = Choice::other_key;
  const std::initializer_list<MenuRow> rows = {
      {'A', {"~2ttack"}, [&] { choice = Choice::attack; }},
      {'R', {"~2un home to mama"}, [&] { run_away(b); }, true},
      {'U',
       {"~2se grenades"},
       [&] { choice = use_grenade(b) ? Choice::attack : Choice::no_attack; }},
  };
  for (;;) {
    if (b.contin) {
      show_fighting(b);
      b.contin = false;
    }
    show_choices(rows);
    choice = Choice::other_key;
    if (menu_key(rows, get_key_upper())) return Next::done;
    if (choice == Choice::other_key) b.contin = true;
    if (choice == Choice::attack) {
      if (attack(b)) return Next::done;
    } else if (b.s.mon_hp == 0) {
      return leave_or_draw_again();
    }
  }
}

void no_monsters_here() {
  putscol("~5The hills are empty: no monster of your level can be found here.", 5, 0);
  putscol("~5(The sysop has set up fewer than four monsters for this level.)", 1, 0);
  press_any_key(2);
}

// One draw and what it leads to.
Next encounter() {
  if (cur().fights == 0) {
    putscol("~5You decide you are too tired to go on. You will wait till tomorow.", 5, 0);
    TDGetch();
    return Next::done;
  }
  // With fewer records the draw meets no monster, and with none it cannot be made.
  if (g.mon_cnt < kFewestMonsters) {
    no_monsters_here();
    return Next::done;
  }
  int draw = encounter_draw(draw_rand(), g.mon_cnt);
  if (cur().money == 0 && cur().bank == 0) draw = g.mon_cnt;
  switch (encounter_of(draw, g.mon_cnt)) {
    case Encounter::king:
      king_send();
      TDGetch();
      return Next::done;
    case Encounter::jewel_keeper:
      if (cur().jewel) {
        jewel_keeper();
        return Next::done;
      }
      break;
    case Encounter::magician:
      if (!cur().cloak) {
        magic_cloak();
        return Next::done;
      }
      break;
    case Encounter::monster: return fight_monster(draw);
  }
  wait_for_next_second();
  return Next::draw_again;
}

}  // namespace

void fight() {
  TDClrScr();
  while (encounter() == Next::draw_again) {
  }
}

void run_from_fight_left_by_hang_up() {
  if (g.monster_fought < 0 || !caller_has_gone()) return;
  const Foe foe(g.mon[g.monster_fought]);
  fight_settled();
  user_base& u = cur();
  const int hp = u.hitpt - run_damage(draw_rand(), g.level_);
  if (hp <= 0) {
    record_death(foe);  // a runner killed uses no fight: he is dead until tomorrow
    return;
  }
  // Unlike a run, a blow of 0 is no escape that keeps the fight: the hang-up spends it.
  u.hitpt = static_cast<int16_t>(hp);
  --u.fights;
}
