#include "game/world/menu_return.h"

#include "game/world/world.h"

void at_menu_return() {
  if (!several_at_once()) return;
  save_own_record();
}

void at_menu_prompt() {
  if (!several_at_once()) return;
}
