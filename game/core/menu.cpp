/*
 * Draws menus and dispatches their keys from one table of rows. run_menu repeats a cycle of
 * drawing, reading a key and handing it to menu_key, until a row marked as leaving has run.
 * draw_rows writes the table in colour or, in the accessible mode, passes it to list_rows, which
 * prints the labels made by row_label.
 */
#include "game/core/menu.h"

#include <utility>

#include "door/door.h"
#include "game/core/accessible.h"
#include "game/core/colour_text.h"
#include "game/core/shared_io.h"
#include "game/world/menu_return.h"

MenuRow::MenuRow(int key, std::function<void()> action, bool leaves)
    : key(key), action(std::move(action)), leaves(leaves) {}

MenuRow::MenuRow(int key, MenuLine line, std::function<void()> action, bool leaves)
    : key(key), line(std::move(line)), action(std::move(action)), leaves(leaves) {}

bool menu_key(std::initializer_list<MenuRow> rows, int key) {
  for (const MenuRow& row : rows) {
    // The first row with the key wins; a second row with the same key would never run.
    if (row.key != key) continue;
    // Calling an empty std::function throws, so a row without an action skips the call.
    if (row.action) row.action();
    return row.leaves;
  }
  return false;
}

void run_menu(const std::function<void()>& draw, std::initializer_list<MenuRow> rows) {
  for (;;) {
    at_menu_return();
    draw();
    at_menu_prompt();
    if (menu_key(rows, get_key_upper())) return;
  }
}

namespace {

// Spaces in a row collapse to one and none stays at either end: a line laid out for the
// screen ("(U)se " and the tail " the key") reads as one phrase.
std::string one_space_apart(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Leading spaces are dropped and a run leaves one space, so at most one remains to be removed
    // at the end.
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out.push_back(c);
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

void list_rows(std::initializer_list<MenuRow> rows, const std::string& after) {
  // Only rows with text count: a row with just a spoken label never takes `after`.
  const MenuRow* last_drawn = nullptr;
  for (const MenuRow& row : rows)
    if (!row.line.text.empty()) last_drawn = &row;
  for (const MenuRow& row : rows) {
    std::string label = row_label(row);
    if (&row == last_drawn) label = one_space_apart(label + " " + after);
    if (!label.empty()) draw_listed_row(row.key, label);
  }
  // With no drawn row to join, `after` gets a line of its own.
  if (!last_drawn && !after.empty()) TDPuts(("\n" + after).c_str());
}

}  // namespace

std::string row_label(const MenuRow& row) {
  const MenuLine& line = row.line;
  if (!line.spoken.empty()) return line.spoken;
  if (line.text.empty()) return "";
  // Key 'U', text "~2se " and tail " the key" first join with two spaces, then become "Use the
  // key".
  return one_space_apart(static_cast<char>(row.key) + strip_colour_codes(line.text) + line.tail);
}

void draw_listed_row(int key, const std::string& label) {
  TDPuts(("\n" + std::string(1, static_cast<char>(key)) + " - " + label).c_str());
}

void draw_rows(std::initializer_list<MenuRow> rows, const std::string& after) {
  if (accessible_mode()) {
    list_rows(rows, after);
    return;
  }
  for (const MenuRow& row : rows) {
    const MenuLine& line = row.line;
    if (line.text.empty()) continue;
    putscol(std::string(static_cast<size_t>(line.indent), ' ') + "~&(~!" +
                static_cast<char>(row.key) + "~&)" + line.text,
            line.lines_before, 0);
    if (!line.tail.empty()) TDPuts(line.tail.c_str());
  }
  if (!after.empty()) TDPuts(after.c_str());
}

void draw_prompt(int lines_before) { putscol("~&Enter ~2selection ? >", lines_before, 0); }
