#include "game/village/status_screen.h"

#include "door/door.h"
#include "game/core/colour_text.h"
#include "game/core/colours.h"
#include "game/core/player_list.h"
#include "game/core/player_status.h"
#include "game/core/state.h"
#include "game/hills/jewels.h"
#include "game/village/shops.h"
#include "records/field.h"
#include "records/game_text.h"

namespace {

// What the screen shows beside the record's own fields: the full hit points and the pub's
// bonuses to weapons and armor power. Those are the caller's state, not the record's.
struct Beside {
  int full_hitpt;
  int weapon_bonus, armor_bonus;
};

// The name of item `n` from the shop's table (armor_table or weapon_table).
std::string item_name(int (*table)(std::string&, int), int n) {
  std::string name;
  table(name, n);
  return name;
}

void title(const user_base& u) {
  TDClrScr();
  putscol("    Stats for ", 2, 0);
  putscol(alias_of(u), 0, 0);
  print_city("                          You are in ", u.place_in, 0);
  putscol(std::string("~!") + kListRule, 3, 0);
}

void numbers(const user_base& u, const Beside& beside) {
  TDPrintf("     Experience     : %-10ld", static_cast<long>(u.experience));
  TDPrintf("\n    Weapons power  : %-28d  Armor power     : %d",
           u.strength * u.weapon + beside.weapon_bonus, u.defence * u.armor + beside.armor_bonus);
  TDPrintf("\n    Gold on hand   : %-28ld  Gold in bank    : %-ld", static_cast<long>(u.money),
           static_cast<long>(u.bank));
  TDPrintf("\n    Money on hand  : %-28.2f  Money in bank   : %-.2f",
           static_cast<double>(u.currency), static_cast<double>(u.citybank));
  putscol("    Status         : ", 1, 0);
  putscol(status_of(u) != PlayerStatus::alive ? "~4Dead" : "~=Alive", 0, 30);
  TDPrintf("Level           : %d", u.level);
  TDPrintf("\n    Weapon         : %-28s  Fights          : %d",
           item_name(weapon_table, u.weapon).c_str(), u.fights);
  TDPrintf("\n    Armor          : %-28s  Hit points      : %d of %d",
           item_name(armor_table, u.armor).c_str(), u.hitpt, beside.full_hitpt);
}

void treasure_and_cloak(const user_base& u) {
  if (u.jewel || u.sword) {
    std::string jewel;
    new_jewel(jewel, u.level);
    putscol("    Jewel          :", 1, 0);
    set_colour(kWhite);
    TDPrintf(" %-28s", jewel.c_str());
    set_colour(kGreen);
  } else {
    putscol("    Jewel          : ~4None", 1, 49);
  }
  putscol(u.cloak ? "  Cloak           : ~=True" : "  Cloak           : ~4False", 0, 0);
}

// The items held; returns the number of lines printed.
int items(const user_base& u) {
  TDPrintf("\n\n    ");
  putscol("~=Items", 0, 0);
  set_colour(kYellow);
  int lines = 0;
  if (u.item[0]) {
    TDPrintf("\n %d %s", u.item[0], std::string(field_text(u.item1_[0])).c_str());
    ++lines;
  }
  for (int k = 1; k <= 5; ++k) {
    if (!u.item[k]) continue;
    TDPrintf("\n 1 %s", std::string(field_text(u.item1_[k])).c_str());
    ++lines;
  }
  return lines;
}

// `u` is taken by value: building the list reaches every record, and with expanded
// memory a reference into the table would not survive it.
int show_status(user_base u, const Beside& beside) {
  int_list();
  sort_list();
  title(u);
  numbers(u, beside);
  treasure_and_cloak(u);
  const int lines = items(u);
  putscol("~&Press any key to continue", 7 - lines, 0);
  return TDGetch();
}

}  // namespace

std::string city_name(int where) {
  if (where < 0 || where > 5) return "an unknown place";
  return kPlaceNames[where];
}

int print_city(const std::string& string, int where, int i) {
  if (i == 0)
    TDPrintf("\n%s %s.", string.c_str(), city_name(where).c_str());
  else
    TDPrintf("%s %s", city_name(where).c_str(), string.c_str());
  return 0;
}

int view_stats() {
  if (cur().hitpt > g.user_hp) cur().hitpt = static_cast<int16_t>(g.user_hp);
  return show_status(cur(), {g.level_ * 30, g.extra, g.extra1});
}

// His record keeps no pub bonuses: they last only for the visit of whoever drank.
int view_stats_of(user_base u) { return show_status(u, {u.level * 30, 0, 0}); }
