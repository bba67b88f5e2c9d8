#include "game/world/menu_return.h"

#include "game/board/caller_line.h"
#include "game/board/new_mail.h"
#include "game/core/colour_text.h"
#include "game/core/menu.h"
#include "game/core/state.h"
#include "game/world/world.h"

void at_menu_return() {
  if (!several_at_once()) return;
  g.save_not_made = !save_own_record();
}

void at_menu_prompt() {
  if (!several_at_once()) return;
  // Said under the menu, which the save came before: a redraw would have wiped it.
  if (g.save_not_made)
    putscol("~4The game is busy: what you did is saved at one of your next menus.", 1, 0);
  const bool lines = show_waiting_lines() > 0;
  const bool mail = announce_new_mail();
  // What was shown stands under the menu's prompt: the prompt again, under it.
  if (g.save_not_made || lines || mail) draw_prompt(1);
}
