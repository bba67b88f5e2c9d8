// The one menu loop every screen of the game uses: a table of rows, each a key, what it
// does and, for a menu that draws its choices, the line that shows it.
//
// A menu draws itself, reads one key folded to upper case, runs the row of that key and
// draws itself again; a key with no row only redraws. A row marked `leaves` ends the menu
// after its action has run (the action may also end the program, which never returns).
//
// A drawn row is the line "(K)text": the key in yellow between light green brackets, then the
// row's text in its own colours. The screens that are pictures show their keys in the
// picture: their rows have no line and only dispatch.
//
// In the accessible mode (game/core/accessible.h) every menu is a plain list instead, one
// row a line: "A - Armor shop". A drawn row's label is its line; a row of a picture
// carries its label in `spoken`, which nothing else shows.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

// How a row is drawn. The line breaks come before the line, as the screens lay them out:
// the first row of a menu usually stands a few lines below what is above it.
struct MenuLine {
  std::string text = {};  // after "(K)", with its colour codes; empty: the row is not drawn
  int lines_before = 1;   // line breaks before the line
  std::string tail = {};  // printed as it is right after the line (a name from a record)
  int indent = 0;         // spaces before "(K)"
  // The row's label in the accessible mode when it differs from the line, or when the
  // row is not drawn (its key is in a picture): "Armor shop".
  std::string spoken = {};
};

// The line of a row that is not drawn, with its label for the accessible mode:
// {'A', spoken("Armor shop"), armor_shop}.
inline MenuLine spoken(std::string label) {
  MenuLine line;
  line.spoken = std::move(label);
  return line;
}

struct MenuRow {
  // A row that is not drawn: the picture of the screen shows its key.
  MenuRow(int key, std::function<void()> action, bool leaves = false);
  // A row drawn as the line "(K)line.text".
  MenuRow(int key, MenuLine line, std::function<void()> action, bool leaves = false);

  int key;                       // upper-case letter, digit or sign ('*'), or an extended key
  MenuLine line;                 // empty text for a row that is not drawn (spoken may be set)
  std::function<void()> action;  // what the key does; may be empty for a plain "leave" row
  bool leaves;                   // true: the menu returns once the action has run
};

// Runs the menu until a leaving row is chosen. `draw` shows the screen and the prompt.
void run_menu(const std::function<void()>& draw, std::initializer_list<MenuRow> rows);

// Runs the row for `key` if there is one; returns true when that row leaves the menu.
bool menu_key(std::initializer_list<MenuRow> rows, int key);

// Draws the line of each drawn row, in the order of the rows, then `after` as it is (the
// board's name after "(Q)uit to the "). In the accessible mode: the list of every row
// with a label, `after` at the end of the last drawn row's label.
void draw_rows(std::initializer_list<MenuRow> rows, const std::string& after = "");

// The label of `row` in the accessible mode: `spoken`, else the key and the line's text
// without colour codes, with its tail; empty for a row with neither.
std::string row_label(const MenuRow& row);

// One row of a menu's list in the accessible mode, "K - label", on a line of its own.
void draw_listed_row(int key, const std::string& label);

// The prompt under a menu, "Enter selection ? >", after `lines_before` line breaks.
void draw_prompt(int lines_before);
