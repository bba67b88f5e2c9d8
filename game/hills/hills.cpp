/*
 * Runs the hills menu and the caves quest. The menu rows lead to the fights, the healer and jewel.
 * On each visit jewel works out the next step from seen_2 to seen_5 in the caller's record, greets
 * the people already helped and asks for one item. The item counts only if its slot holds the
 * caller's level; then hand_over empties the slot and marks the step done, so a visit completes
 * one step at most.
 */
#include "game/hills/hills.h"

#include <string>

#include "door/door.h"
#include "game/cities/exchange.h"
#include "game/core/colour_text.h"
#include "game/core/colours.h"
#include "game/core/menu.h"
#include "game/core/pause.h"
#include "game/core/shared_io.h"
#include "game/core/state.h"
#include "game/hills/combat.h"
#include "game/hills/healer.h"
#include "game/hills/jewels.h"
#include "game/world/node_place.h"
#include "records/field.h"

namespace {

// R has no action, only the flag that ends run_menu.
const std::initializer_list<MenuRow> kHillsMenu = {
    {'G', {"~2o further in the hills", 8}, fight},
    {'R', {"~2eturn to the village"}, nullptr, true},
    {'H', {"~2eal"}, [] { heal_a(); }},
    {'L', {"~2ook for jewel"}, [] { jewel(); }},
};

void show_hills_menu() {
  set_node_place("in the hills");
  const user_base& u = cur();
  TDClrScr();
  set_colour(kLightMagenta);
  TDPrintf("Hit pts %d of %d Gold %-ld  Experience %-ld  Fights %d", u.hitpt, g.user_hp,
           static_cast<long>(u.money), static_cast<long>(u.experience), u.fights);
  TDPrintf("\n%s", kStarRule);
  draw_rows(kHillsMenu);
  draw_prompt(2);
}

// The texts of one story-line record that the caves use.
struct CaveRecord {
  std::string person, item, story, answer;
};

// The texts are copied into strings, so the result does not depend on the record staying in place.
CaveRecord cave_record(int k) {
  const gameitem& r = game_rec(k);
  return {std::string(field_text(r.helpname)), std::string(field_text(r.item_their)),
          std::string(field_text(r.helpdes)), std::string(field_text(r.helpawnser))};
}

// The seen_ flag of a cave step: seen_2 after step 1 ... seen_5 after the gate (step 4).
int16_t& step_done(user_base& u, int step) {
  // `step` must be 1 to 4. jewel keeps to that: it leaves early on seen_5 and counts just the
  // three flags before it.
  int16_t* flags[] = {&u.seen_2, &u.seen_3, &u.seen_4, &u.seen_5};
  return *flags[step - 1];
}

// `first` is the record number of the level's first person: on level 3 the greetings use records
// 9, 10 and 11.
void greet_people_met(const user_base& u, int first) {
  set_colour(kLightGreen);
  if (u.seen_2)
    TDPrintf("\n\nYou are in the %s as you pass by you say hi to the %s.\n", "caves",
             cave_record(first).person.c_str());
  if (u.seen_3)
    TDPrintf("\nYou are in the %s as you pass by you say hi to  %s.\n", "caves",
             cave_record(first + 1).person.c_str());
  if (u.seen_4)
    TDPrintf("\nYou exit the %s as you pass by you say hi to  %s.\n", "caves",
             cave_record(first + 2).person.c_str());
}

// The person's or the gate's request; true when the caller gives (G) or uses (U). Only
// the key of the step is drawn, but either key does it.
bool ask(const CaveRecord& r, int step) {
  set_colour(kGreen);
  putscol(r.story, 1, 0);
  bool agreed = false;
  // Captures by reference, so the row that menu_key runs sets the local `agreed` before it is
  // returned.
  const auto agree = [&agreed] { agreed = true; };
  const std::initializer_list<MenuRow> gate = {
      {'U', {"~2se ", 6, " the " + r.item}, agree},
      {'G', agree},
  };
  const std::initializer_list<MenuRow> person = {
      {'G', {"~2ive the ", 6, r.person + " the " + r.item + "."}, agree},
      {'U', agree},
  };
  // Copying an initializer_list does not copy its rows; `gate` and `person` must live as long as
  // `rows` is used.
  const std::initializer_list<MenuRow> rows = step == 4 ? gate : person;
  draw_rows(rows);
  putscol("~&Press any other key to return to hills.", 1, 0);
  draw_prompt(4);
  menu_key(rows, get_key_upper());
  if (!agreed) set_colour(kGreen);
  return agreed;
}

void hand_over(const CaveRecord& r, int step) {
  putscol(r.answer, 5, 0);
  user_base& u = cur();
  step_done(u, step) = 1;
  // Slots are numbered like the steps, so item[0] plays no part here.
  u.item[step] = 0;
  if (step == 4) {
    if (u.level < 12)
      u.jewel = 1;
    else
      u.sword = 1;
  }
  // The first and the third person brag about it on the talk wall.
  if (step == 1 || step == 3) {
    const std::string alias = alias_of(cur());
    game_talk(r.person, r.item, alias);
  }
}

void throw_wrong_key_away() {
  TDPrintf(
      "\nYou try the key in the Golden Gate and it doesn't open.\n\nYou must have gotten the wrong key!\n\n"
      "You get mad and throw the key as far as you can.\n\n");
  if (cur().book)
    TDPrintf(
        "I guess you will look at your book more carefully to see if you have\nthe right key.");
  else
    TDPrintf("I guess you will buy a book now so you can see if you have gotten the\nright key.");
  // The seen_ flags are left alone, so the next visit comes back to the gate and asks for a key
  // again.
  user_base& u = cur();
  u.item[4] = 0;
  u.jewel = 0;
  u.sword = 0;
}

}  // namespace

int hills() {
  // Done before the menu prints the hit points, so they are not shown above full.
  if (cur().hitpt > g.user_hp) cur().hitpt = static_cast<int16_t>(g.user_hp);
  if (g.ansi) {
    Display_ans(find_screen("hillsmen.ans"));
    press_any_key(2);
  }
  run_menu(show_hills_menu, kHillsMenu);
  return 0;
}

int jewel() {
  // Level 1 starts at record 1, level 2 at 5, level 3 at 9. Level 3 ends at record 12 and so needs
  // an item_size of at least 13.
  const int first = 4 * g.level_ - 3;
  TDClrScr();
  // Only a set that holds all four records of the level has its caves.
  if (first < 1 || 4 * g.level_ >= g.item_size) {
    set_colour(kCyan);
    TDPrintf("\n\nThe caves of level %d are not in this story set: there is nobody here to help.",
             g.level_);
    set_colour(kGreen);
    press_any_key(2);
    return 0;
  }
  std::string treasure;
  new_jewel(treasure, cur().level);
  int16_t held[6];
  for (int k = 0; k < 6; ++k) held[k] = cur().item[k];

  greet_people_met(cur(), first);
  if (cur().seen_5) {
    TDPrintf(
        "\nYou approach the Golden Gate you look and see the pedestal\nwhere the %s had laid.\n",
        treasure.c_str());
    TDGetch();
    return 0;
  }
  // Counts the flags set: none gives step 1, seen_2 and seen_3 give step 3. seen_5 was dealt with
  // above, so 4 is the highest.
  const int step = 1 + (cur().seen_2 != 0) + (cur().seen_3 != 0) + (cur().seen_4 != 0);
  const CaveRecord r = cave_record(first + step - 1);
  if (!ask(r, step)) return 0;

  TDClrScr();
  // A slot holds the level its item belongs to: an item of level 1 does not satisfy a person of
  // level 2.
  if (held[step] == g.level_) {
    hand_over(r, step);
  } else {
    set_colour(kCyan);
    // Only a key of another level is thrown away. An empty slot, or a wrong item offered to a
    // person, gets the plain message and changes nothing.
    if (step == 4 && held[4] != 0)
      throw_wrong_key_away();
    else
      TDPrintf("\n\nYou don't have the %s. ", r.item.c_str());
  }
  press_any_key(2);
  set_colour(kGreen);
  return 0;
}
