#include "cfg/name_entry.h"

#include <string>

#include "cfg/line_input.h"
#include "cfg/screen_areas.h"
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

char* field_of(int code, int i) {
  switch (code) {
    case 0: return state.user[i].name;
    case 1: return state.user[i].alias;
    case 2: return state.mon[i].mdes;
    default: return state.mon[i].mweapon;
  }
}

}  // namespace

void chang_name(int code, int i) {
  const NameEntry& entry = kEntries[code];
  open_prompt();
  conio::cputs(entry.prompt);
  conio::cursor_hidden(false);
  use_window(11, 24, entry.right, 25, kWhite, kBlue);
  std::string text;
  if (gets_col(text, entry.lenght)) {
    copy_field(field_of(code, i), entry.lenght, text);
    if (code >= 2) state.mon_edited[i] = true;
  }
  close_prompt();
  conio::cursor_hidden(true);
}

}  // namespace cfg
