/*
 * Lets the user rename the armor and weapons kept in the configuration, with one menu serving both
 * lists; code 0 means armor and any other value weapons. The menu loop draws the rows, reads a key
 * and hands the chosen entry to the rename prompt. Changes go straight into state.conf in memory,
 * and nothing here writes them to disk.
 */
#include "cfg/item_names.h"

#include <cstring>
#include <string>

#include "cfg/line_input.h"
#include "cfg/screen_areas.h"
#include "cfg/state.h"
#include "console/conio.h"
#include "console/keys.h"

namespace cfg {

namespace {

constexpr int kUp = console::scan::Up, kDown = console::scan::Down, kEnter = console::key::Enter;
constexpr int kItems = 15, kQuitRow = 16;
constexpr size_t kClearedBytes = 26;  // the bytes of an entry that a new name clears

// Returns a reference to the array itself, so writing through it changes state.conf.
char (&names(int code))[kItems][40] { return code == 0 ? state.conf.armor : state.conf.weapon; }

void item_list(int code) {
  use_window(1, 1, 80, 25, kYellow, kBlue);
  conio::clrscr();
  conio::cursor_hidden(true);
  conio::cputs(code == 0 ? "                                     Armor Menu"
                         : "                                  Weapon's Menu");
  int selected = 1;
  for (;;) {
    // All rows are drawn again before each key, so a new name shows at once. Item k stands on
    // screen row k + 3; its 4 characters of number and 25 of name fill the 29 columns.
    for (int k = 1; k <= kQuitRow; ++k) {
      conio::window(2, k + 3, 30, k + 4);
      row_colours(k == selected);
      if (k == kQuitRow)
        conio::cputs("Quit to main menu            ");
      else
        conio::cprintf(k < 10 ? "(%d )" : "(%d)", k), put_stored(shown(names(code)[k - 1]), 25);
    }
    const int c = key_code();
    // Down from row 16 gives 16 % 16 + 1 = 1.
    if (c == kDown) selected = selected % kQuitRow + 1;
    if (c == kUp) selected = selected == 1 ? kQuitRow : selected - 1;
    if (c == kEnter) {
      if (selected == kQuitRow) break;
      change_armor(selected - 1, code);
    }
  }
  use_window(1, 3, 80, 25, kYellow, kBlue);
  conio::clrscr();
  // The title too: the main screen draws nothing on row 1 that would cover it.
  use_window(1, 1, 80, 1, kYellow, kBlue);
  conio::clrscr();
  conio::cursor_hidden(true);
}

}  // namespace

void conf_armor() { item_list(0); }

void conf_weapons() { item_list(1); }

// armor_num counts from 0 and must stay below kItems, as it is not checked here; the prompt shows
// it plus one.
void change_armor(int armor_num, int code) {
  const std::string prompt = std::string(code == 0 ? "Enter discription of new armor number ("
                                                   : "Enter discription of new weapon number (") +
                             std::to_string(armor_num + 1) + ") \r\n\r\n";
  std::string text;
  if (ask(prompt, 11, 36, 25, Accept::kText, text)) {
    char* entry = names(code)[armor_num];
    // The copy below adds no end mark, so the zeros left here end the name: 25 characters still
    // leave one. Bytes 26 to 39 keep their contents.
    std::memset(entry, 0, kClearedBytes);
    std::memcpy(entry, text.data(), text.size());
  }
  conio::cursor_hidden(true);
}

}  // namespace cfg
