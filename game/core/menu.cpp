#include "game/core/menu.h"

#include "game/core/shared_io.h"

bool menu_key(std::initializer_list<MenuRow> rows, int key, bool* found) {
  if (found) *found = false;
  for (const MenuRow& row : rows) {
    if (row.key != key) continue;
    if (found) *found = true;
    if (row.action) row.action();
    return row.leaves;
  }
  return false;
}

void run_menu(const std::function<void()>& draw, std::initializer_list<MenuRow> rows) {
  for (;;) {
    draw();
    if (menu_key(rows, get_key_upper())) return;
  }
}
