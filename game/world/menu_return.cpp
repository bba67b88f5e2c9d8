#include "game/world/menu_return.h"

#include "game/board/caller_line.h"
#include "game/board/new_mail.h"
#include "game/core/menu.h"
#include "game/world/world.h"

void at_menu_return() {
  if (!several_at_once()) return;
  save_own_record();
}

void at_menu_prompt() {
  if (!several_at_once()) return;
  const bool lines = show_waiting_lines() > 0;
  const bool mail = announce_new_mail();
  // What was shown stands under the menu's prompt: the prompt again, under it.
  if (lines || mail) draw_prompt(1);
}
