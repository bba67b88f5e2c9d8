/*
 * Asks for one line of text and stores it in a fixed-size field of a player or monster in the
 * shared state. One code selects both the prompt and the destination, so the table and the switch
 * keep the same order.
 */
#include "cfg/name_entry.h"

#include <string>

#include "cfg/line_input.h"
#include "cfg/state.h"
#include "console/conio.h"
#include "records/field.h"

namespace cfg {

namespace {

// Each code's prompt, the right edge of its input window and its field.
struct NameEntry {
  const char* prompt;
  int right;
  int lenght;
};

constexpr NameEntry kEntries[] = {
    {"Enter new name\r\n", 36, sizeof(user_base::name)},
    {"Enter new alias\r\n", 36, sizeof(user_base::alias)},
    {"Enter monster's description", 51, sizeof(monster::mdes)},
    {"Enter monster's weapon", 46, sizeof(monster::mweapon)},
};

// Code 3 reaches the weapon through the default. The table has four rows, so a caller passes 0 to
// 3 and an index that exists in state.
char* field_of(int code, int i) {
  switch (code) {
    case 0: return state.user[i].name;
    case 1: return state.user[i].alias;
    case 2: return state.mon[i].mdes;
    default: return state.mon[i].mweapon;
  }
}

}  // namespace

bool chang_name(int code, int i) {
  const NameEntry& entry = kEntries[code];
  std::string text;
  const bool typed = ask(entry.prompt, 11, entry.right, entry.lenght, Accept::kText, text) != 0;
  if (typed) copy_field(field_of(code, i), entry.lenght, text);
  conio::cursor_hidden(true);
  return typed;
}

}  // namespace cfg
