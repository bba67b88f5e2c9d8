/*
 * Walks the caller along a city's street and sells him what its shops hold. The walk picks a story
 * record, shows its place and hands the record number to the shop, which works out from that
 * number alone the inventory slot and level it sells. A purchase checks need, key picture, room
 * and money in that order before it changes the caller's record. The walk ends when he turns back
 * or runs out of records, where a caller without the book is offered it first. Everything works on
 * the current caller's record and the shared level, so both must be set beforehand.
 */
#include "game/cities/streets.h"

#include <string>

#include "door/door.h"
#include "game/core/colour_text.h"
#include "game/core/colours.h"
#include "game/core/menu.h"
#include "game/core/pause.h"
#include "game/core/place.h"
#include "game/core/shared_io.h"
#include "game/core/state.h"
#include "game/world/node_place.h"
#include "records/field.h"

// Records after 0 come in groups of four, one group a level. Record 8 gives slot 7 % 4 + 1 = 4 and
// level 11 / 4 = 2, the key of level 2. Record 0 needs its own case, since the formula would give
// it level 0.
ItemRole item_role(int b) {
  if (b == 0) return {0, 1};
  return {(b - 1) % 4 + 1, (b + 3) / 4};
}

namespace {

// The texts and price of one place of a street.
struct StreetPlace {
  std::string name, inside, item;
  float price;
};

// Copies the texts out of the record, so the result owns its strings. The index is not checked
// here; callers pass one below g.item_size.
StreetPlace street_place(int i) {
  const gameitem& r = game_rec(i);
  return {std::string(field_text(r.placename)), std::string(field_text(r.placedes)),
          std::string(field_text(r.item_their)), r.amt_item};
}

void show_place_ahead(const std::string& name, std::initializer_list<MenuRow> rows) {
  set_node_place_in_city("in the streets");
  TDClrScr();
  TDPrintf("\n\n You look ahead and see a %s.", name.c_str());
  draw_rows(rows);
  draw_prompt(9);
}

// The message comes in either case; only the offer of the book depends on not having it.
void dead_end() {
  if (!cur().book) book_store();
  putscol("~=You are at a dead end street so you return to where you started.", 4, 0);
}

// The key-picture check of a caller with the book; true when he goes on buying.
bool keys_match(int level) {
  // The picture is chosen by the key's level, not the caller's: a level 2 key shows zrvkey2. Any
  // answer but Y counts as no.
  TDPrintf("\n");
  show_screen("zrvkey" + std::to_string(level));
  putscol("~2Y/[N]->", 0, 0);
  if (get_key_upper() == 'Y') {
    set_colour(kWhite);
    TDPrintf("\nYou look at your book and the keys do seem to %s! ", "match");
    set_colour(kGreen);
    press_any_key(2);
    return true;
  }
  TDPrintf(
      "\nYou look at your book and the keys do%s seem to match.\nSo you return to the streets to keep looking "
      "for the right key.",
      "n't");
  press_any_key(2);
  return false;
}

// Slot 0, the bulk item, is not looked at, so one empty slot from 1 to 5 is enough.
bool no_room(const user_base& u) {
  for (int k = 1; k <= 5; ++k)
    if (u.item[k] == 0) return false;
  return true;
}

void not_enough_money() {
  set_colour(kCyan);
  TDPrintf("\nYou don't have enough money.");
  set_colour(kGreen);
}

// Takes the money without checking it; the caller of this function must have compared cost and
// currency first.
void pay(const StreetPlace& p, float cost, int count) {
  TDPrintf("\nYou give the clerk %.2f for %d %s. ", static_cast<double>(cost), count,
           p.item.c_str());
  cur().currency -= cost;
}

void buy_bulk(const StreetPlace& p) {
  TDPrintf("\nEnter the amount of %s you want. ->", p.item.c_str());
  int k = get_int(3);
  const int room = kMostBulkItems - cur().item[0];
  // The cut to the free room comes before the test for 0 or below. With 4 held and 3 typed, 7 is
  // over 5, so k becomes 1; with 5 held it becomes 0 and nothing is bought.
  if (cur().item[0] + k > kMostBulkItems) {
    TDPrintf("\n%d is all you can buy", room);
    k = room;
  }
  // Nothing is bought for 0 or below: a negative amount would pay the caller and leave
  // him a negative count.
  if (k < 1) return;
  const float cost = static_cast<float>(k) * p.price;
  if (cur().currency < cost) return not_enough_money();
  pay(p, cost, k);
  cur().item[0] = static_cast<int16_t>(cur().item[0] + k);
  copy_field(cur().item1_[0], p.item);
}

void buy_single(const StreetPlace& p, ItemRole role) {
  user_base& u = cur();
  // Compares what is held with the caller's level, not with the item on sale. A caller who holds
  // his own level's key is therefore refused every key, while a key of another level can be
  // replaced.
  if (u.item[role.slot] == g.level_) {
    TDPrintf("\nYou already have the %s.", p.item.c_str());
    return;
  }
  if (u.currency < p.price) return not_enough_money();
  pay(p, p.price, 1);
  copy_field(cur().item1_[role.slot], p.item);
  // Stores the item's own level, which for a key may differ from the caller's; the check above
  // relies on it.
  cur().item[role.slot] = static_cast<int16_t>(role.level);
}

// G: the lady offers the book of key pictures.
void enter_book_store(float price) {
  TDClrScr();
  set_colour(kYellow);
  TDPrintf(
      "\n\nYou enter the book store. A lady comes up to you and says, \"I have been\nexpecting you.\" Why? you "
      "say. She replies, \"All the warriors from the 12th \ncentury come here to look for an old book with "
      "pictures of keys from that time.\"");
  TDPrintf("\nI do have this book for just $%.2f. Do you want it? Y/N ->",
           static_cast<double>(price));
  set_colour(kGreen);
  if (get_key_upper() != 'Y') return;
  if (cur().currency >= price) {
    cur().book = 1;
    cur().currency -= price;
    TDPrintf("\n\nYou give the lady $%.2f for the book. The book is yours.",
             static_cast<double>(price));
    TDGetch();
    return;
  }
  set_colour(kCyan);
  TDPrintf("\n\nYou don't have enough currency to buy the book.");
  set_colour(kGreen);
  press_any_key(2);
}

}  // namespace

int keep_walking() {
  // A city's street starts at its own record; a place that is no city walks New York's.
  const int city = place_number(place_of(cur()));
  int i = city >= 1 && city <= 5 ? city - 1 : 0;
  // Only going in or passing by moves i, so an unknown key shows the same place again. Chicago,
  // city 3, starts at record 2 and goes on to 7, 12 and so on.
  while (i < g.item_size) {
    const std::string name = street_place(i).name;
    const char* const back = place_of(cur()) == Place::new_york ? "~2eturn to front of module"
                                                                : "~2eturn to front of cab stand ";
    // Going in or passing by leads to the next place of this city, five records on.
    const auto go_in = [&] {
      go_inside(i, i + 1);
      i += 5;
    };
    const std::initializer_list<MenuRow> rows = {
        {'R', {back, 5}, {}, true},
        {'G', {"~2o in ", 1, name + " "}, go_in},
        {'P', {"~2ass by ", 1, name + " "}, [&i] { i += 5; }},
    };
    show_place_ahead(name, rows);
    if (menu_key(rows, get_key_upper())) return 0;
  }
  dead_end();
  return 0;
}

int go_inside(int i, int a) {
  const StreetPlace p = street_place(i);
  TDClrScr();
  set_colour(kYellow);
  // The price is printed straight after the text, so the record's text must lead up to it,
  // currency sign included.
  TDPrintf("\n\n%s%.2f", p.inside.c_str(), static_cast<double>(p.price));
  const std::initializer_list<MenuRow> rows = {
      {'B', {"~2uy ", 6, p.item}, [&] { buy_item(i, a); }},
  };
  draw_rows(rows);
  putscol("~&Press any other key to return to street.", 1, 0);
  draw_prompt(9);
  menu_key(rows, get_key_upper());
  return 0;
}

int buy_item(int i, int /*z*/) {
  const StreetPlace p = street_place(i);
  const ItemRole role = item_role(i);
  // The bulk item and the keys are exempt: the first has no level to match, and keys of every
  // level are on sale.
  if (i != 0 && role.slot != 4 && role.level != g.level_) {
    TDClrScr();
    TDPrintf("\nYou don't need the %s at this time.", p.item.c_str());
    press_any_key(2);
    return 0;
  }
  if (role.slot == 4 && cur().book && !keys_match(role.level)) return 0;
  // This stops every purchase once slots 1 to 5 are filled, even bulk items or a key that would
  // only replace the one held.
  if (no_room(cur())) {
    putscol("~=You don't have any more room to store items.", 1, 0);
    press_any_key(2);
    return 0;
  }
  TDClrScr();
  if (i == 0)
    buy_bulk(p);
  else
    buy_single(p, role);
  press_any_key(2);
  return 0;
}

int book_store() {
  const float price = static_cast<float>(g.level_) * 200.0f;
  TDClrScr();
  TDPrintf("\n\n You look ahead and see a book store.");
  // Passing by is what any other key does too.
  const std::initializer_list<MenuRow> rows = {
      {'G', {"~2o in the book store", 5}, [price] { enter_book_store(price); }},
      {'P', {"~2ass the book store by"}, nullptr},
  };
  draw_rows(rows);
  menu_key(rows, get_key_upper());
  return 0;
}
