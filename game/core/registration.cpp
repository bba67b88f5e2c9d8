/*
 * Takes a caller without a player record through a short dialogue and fills record g.cur_user for
 * him. new_user checks for room, asks for consent, gathers alias and gender, and only then calls
 * int_dbase, so declining leaves the table untouched. g.cur_user must be set beforehand.
 */
#include "game/core/registration.h"

#include <cstdio>

#include "door/door.h"
#include "game/core/colour_text.h"
#include "game/core/fail.h"
#include "game/core/pause.h"
#include "game/core/player_list.h"
#include "game/core/record_store.h"
#include "game/core/shared_io.h"
#include "game/core/state.h"
#include "records/field.h"

namespace {

constexpr int kAliasField = sizeof(user_base::alias) - 1;

}  // namespace

void refuse_full_table() {
  fatal_error(
      "\n" + std::to_string(g.user_cnt) + "  " + std::to_string(g.conf.max_users) +
          "\n There are already the maximum number playing.\nAsk your sysop to  use zorvcfg.exe to make more room.",
      10000);
}

namespace {

int ask_yes_no() {
  for (;;) {
    int key = get_key_upper();
    if (key == 'Y' || key == 'N') return key;
  }
}

// The alias as it will be stored: leading spaces dropped, yellow unless the caller
// chose his own colours.
std::string shape_alias(const char* typed) {
  while (*typed == ' ') ++typed;
  std::string alias = typed;
  if (alias.empty() || alias[0] != '~') alias = "~!" + alias;
  return alias;
}

}  // namespace

std::string ask_alias() {
  for (;;) {
    TDPrintf("\n\nEnter an alias to use for the game >");
    std::string alias = shape_alias(get_text(kAliasField + 1).c_str());
    if (strip_colour_codes(alias).empty()) continue;
    // get_text lets 24 characters through, but shape_alias may add two: 23 plain letters become 25
    // with "~!" and are refused, while 24 that begin with '~' fit.
    if (static_cast<int>(alias.size()) > kAliasField) {
      putscol("~4That alias is too long: use at most 22 letters, or 24 with your own colour codes.",
              1, 0);
      continue;
    }
    if (aliasget(alias)) continue;
    putscol(alias, 1, 0);
    TDPrintf(" Is this what you want ? Y/N >");
    // Unlike ask_yes_no, one key settles it: anything but Y asks for a new alias.
    int key = TDGetch();
    if (key == 'Y' || key == 'y') {
      TDPrintf("%c", key);
      return alias;
    }
  }
}

// Compares counted players only; the record being registered is outside g.user_cnt until int_dbase
// counts it.
int aliasget(const std::string& alias) {
  for (int i = 0; i < g.user_cnt; ++i) {
    if (aliascmp(alias, alias_of(i)) == 0) {
      putscol(alias, 1, 0);
      putscol(" ~4Is already taken. Please choose another ", 0, 0);
      return 1;
    }
  }
  return 0;
}

int int_dbase(const std::string& alias, const std::string& gender) {
  // The reference holds only until another player's record is reached, so no other record may be
  // looked up while the fields are filled.
  user_base& u = cur();
  u = zero_record<user_base>();
  copy_field(u.name, td.TDUserName);
  copy_field(u.alias, alias);
  u.strength = 6;
  u.defence = 6;
  u.user_num = static_cast<int16_t>(g.cur_user);
  u.level = 1;
  copy_field(u.gender, gender);
  u.weapon = 1;
  u.armor = 1;
  u.money = static_cast<uint32_t>(g.conf.start_money);
  u.hitpt = 30;
  u.fights = g.conf.fights_max;
  copy_field(u.role, "~=Page");
  u.user_fights = 2;
  // Counted last: until now the new record sits just past the counted ones.
  ++g.user_cnt;
  return 0;
}

int new_user() {
  // The key that leads from the opening screen to the user list is asked for, so a new
  // caller does not take the wait for a door that has hung.
  press_any_key(2);
  TDClrScr();
  if (g.user_cnt >= g.conf.max_users) refuse_full_table();
  TDPrintf("\nYou are not on the user list. Do you want to play y/n >");
  if (ask_yes_no() == 'N') {
    g.void_user = 1;
    end_program(1);
  }
  TDPrintf("\n\nSo you want to play, eh. Welcome aboard!");
  std::string alias = ask_alias();
  putscol(" ~4yes", 0, 0);
  TDPrintf("\nPlease enter your gender. Male or female ? M/F ");
  putscol("~![~*M~!]>", 0, 0);
  int key = TDGetch();
  // Any key except F or f, Enter included, registers him as male.
  std::string gender = (key == 'F' || key == 'f') ? "~*F" : "~*M";
  int_dbase(alias, gender);
  return 0;
}
