#include "game/core/menu.h"

#include <utility>

#include "door/door.h"
#include "game/core/colour_text.h"
#include "game/core/shared_io.h"
#include "game/world/menu_return.h"

MenuRow::MenuRow(int key, std::function<void()> action, bool leaves)
    : key(key), action(std::move(action)), leaves(leaves) {}

MenuRow::MenuRow(int key, MenuLine line, std::function<void()> action, bool leaves)
    : key(key), line(std::move(line)), action(std::move(action)), leaves(leaves) {}

bool menu_key(std::initializer_list<MenuRow> rows, int key) {
  for (const MenuRow& row : rows) {
    if (row.key != key) continue;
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

void draw_rows(std::initializer_list<MenuRow> rows) {
  for (const MenuRow& row : rows) {
    const MenuLine& line = row.line;
    if (line.text.empty()) continue;
    putscol(std::string(static_cast<size_t>(line.indent), ' ') + "~&(~!" +
                static_cast<char>(row.key) + "~&)" + line.text,
            line.lines_before, 0);
    if (!line.tail.empty()) TDPuts(line.tail.c_str());
  }
}

void draw_prompt(int lines_before) { putscol("~&Enter ~2selection ? >", lines_before, 0); }
