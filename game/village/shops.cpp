/*
 * Runs both village shops through one set of helpers, each handed a Shop that supplies the texts,
 * the record field and the name lookup. A visit reads the held item once, loops over the list
 * until a better one is picked, then loops over the offer until Y or N. Only the purchase changes
 * the caller's record, after checking the purse. Prices come from one rule shared by both shops,
 * names from the configuration in the shared state.
 */
#include "game/village/shops.h"

#include <cstdint>

#include "door/door.h"
#include "game/core/colour_text.h"
#include "game/core/colours.h"
#include "game/core/gold.h"
#include "game/core/pause.h"
#include "game/core/shared_io.h"
#include "game/core/state.h"
#include "records/field.h"

namespace {

// What tells the two shops apart: their texts, the item slot of the record and the names.
struct Shop {
  const char* greeting;
  const char* prompt;
  const char* offer;  // "%s" the new item, "%ld" its price
  // A pointer to member, so that the same code reads and writes either the armor or the weapon of
  // the current record.
  int16_t user_base::*slot;
  int (*name_of)(std::string&, int);
};

const Shop kArmorShop = {
    "\n~!You enter the armor shop. A man approches you and asks if he can help you?\n",
    "\nEnter Armor Number or \"16\" to exit->",
    "\n\nI will sell you the %s for %ld gold pieces.",
    &user_base::armor,
    armor_table,
};

const Shop kWeaponShop = {
    "\nYou enter the weapons shop. A man approches you and asks if he can help you.\n",
    "\n\nEnter Weapon Number or \"16\" to exit ->",
    "\n\nI will sell you the %s for %ld",
    &user_base::weapon,
    weapon_table,
};

// One past the last item, so it cannot be mistaken for a choice.
constexpr int kLeave = 16;

int name_from(const char (&names)[15][40], std::string& out, int num) {
  if (num >= 1 && num <= 15) out = std::string(field_text(names[num - 1]));
  return 0;
}

void show_items(const Shop& shop) {
  TDClrScr();
  putscol(shop.greeting, 0, 0);
  for (int k = 1; k <= 15; ++k) {
    // The number in yellow between green brackets, always three characters wide.
    putscol("\n~&(~!" + std::to_string(k) + (k < 10 ? " " : "") + "~&)", 0, 0);
    std::string name;
    shop.name_of(name, k);
    TDPrintf("%-25s", name.c_str());
    TDPrintf(": %ld", price_of(k));
  }
  TDPuts(shop.prompt);
}

// The list until the caller picks an item better than `held` (returned) or leaves (16).
int choose_item(const Shop& shop, int held) {
  for (;;) {
    show_items(shop);
    const int choice = get_int(3);
    if (choice == kLeave) return kLeave;
    // Anything else shows the list again. A caller who holds item 15 can therefore only leave.
    if (choice <= 15 && choice > held) return choice;
  }
}

// The offer until the caller answers Y or N; true for Y.
bool accepts_offer(const Shop& shop, int choice, int held) {
  std::string name, old_name;
  shop.name_of(name, choice);
  shop.name_of(old_name, held);
  // Half the old price is rounded down: item 5 for a held 3 costs 21468 - 8875 / 2 = 21468 - 4437
  // = 17031.
  const long price = price_of(choice), old = price_of(held);
  for (;;) {
    TDClrScr();
    TDPrintf(shop.offer, name.c_str(), price);
    TDPrintf("\nI will give you %ld gold pieces off for your old %s.", old / 2, old_name.c_str());
    TDPrintf("\nIt will cost you %ld gold pieces.", price - old / 2);
    set_colour(kYellow);
    TDPrintf("\n\nDo you want to buy the %s? Y/N ->", name.c_str());
    set_colour(kGreen);
    const int key = get_key_upper();
    if (key == 'Y') return true;
    if (key == 'N') return false;
  }
}

void buy(const Shop& shop, int choice, int held) {
  std::string name;
  shop.name_of(name, choice);
  // The same sum as in the offer. It cannot go below zero before the cast, because choice is above
  // held and the prices rise with the number.
  const auto cost = static_cast<std::uint32_t>(price_of(choice) - price_of(held) / 2);
  // The check has to come before the subtraction, since an unsigned purse would wrap round.
  if (can_pay(cur().money, cost)) {
    cur().*shop.slot = static_cast<int16_t>(choice);
    cur().money -= cost;
    set_colour(kYellow);
    TDPrintf("\n\nThe man takes your gold. You are the proud owner of the %s.", name.c_str());
    press_any_key(2);
    set_colour(kGreen);
    return;
  }
  set_colour(kCyan);
  TDPrintf("\n\nYou don't have enough gold to buy the %s.", name.c_str());
  TDPrintf("\nYou have only %ld gold pieces.", static_cast<long>(cur().money));
  set_colour(kGreen);
  press_any_key(2);
}

void visit(const Shop& shop) {
  const int held = cur().*shop.slot;
  const int choice = choose_item(shop, held);
  if (choice == kLeave) return;
  if (accepts_offer(shop, choice, held)) buy(shop, choice, held);
}

}  // namespace

long price_of(int num) {
  switch (num) {
    case 1: return 500;
    case 13: return 125000;
    case 14: return 500000;
    case 15: return 1000000;
    default: break;
  }
  // Item 3, for example: 3500 * 1 + 500 / 2 = 3750, then 3500 * 2 + 3750 / 2 = 8875. For 0 and
  // below the loop does not run and r stays 0; it would not run for 1 either, hence that number's
  // own case above.
  std::int32_t p = 500, r = 0;
  for (int i = 1; i < num; ++i) {
    r = 3500 * i + p / 2;
    p = r;
  }
  return r;
}

int armor_table(std::string& armor_, int armor_num) {
  return name_from(g.conf.armor, armor_, armor_num);
}

int weapon_table(std::string& weapon_, int weapon_num) {
  return name_from(g.conf.weapon, weapon_, weapon_num);
}

void armor_fun() { visit(kArmorShop); }

void weapons_() { visit(kWeaponShop); }
