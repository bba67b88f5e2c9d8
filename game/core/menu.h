// The one menu loop every screen of the game uses: a table of {key, action} rows.
//
// A menu draws itself, reads one key folded to upper case, runs the row of that key and
// draws itself again; a key with no row only redraws. A row marked `leaves` ends the menu
// after its action has run (the action may also end the program, which never returns).
#pragma once

#include <functional>
#include <initializer_list>

struct MenuRow {
  int key;                       // upper-case letter, digit or sign ('*'), or an extended key
  std::function<void()> action;  // what the key does; may be empty for a plain "leave" row
  bool leaves = false;           // true: the menu returns once the action has run
};

// Runs the menu until a leaving row is chosen. `draw` shows the screen and the prompt.
void run_menu(const std::function<void()>& draw, std::initializer_list<MenuRow> rows);

// Runs the row for `key` if there is one; returns true when that row leaves the menu.
// `found` (when given) tells whether any row had the key.
bool menu_key(std::initializer_list<MenuRow> rows, int key, bool* found = nullptr);
