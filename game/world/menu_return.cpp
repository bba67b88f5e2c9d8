#include "game/world/menu_return.h"

#include "game/board/caller_line.h"
#include "game/board/mail.h"
#include "game/board/new_mail.h"
#include "game/core/colour_text.h"
#include "game/core/menu.h"
#include "game/core/state.h"
#include "game/world/world.h"
#include "records/text_file.h"

void at_menu_return() {
  if (!several_at_once()) return;
  g.save_not_made = !save_own_record();
}

void at_menu_prompt() {
  if (!several_at_once()) return;
  // Said under the menu, which the save came before: a redraw would have wiped it.
  if (g.save_not_made)
    putscol("~4The game is busy: what you did is saved at one of your next menus.", 1, 0);
  // One read of the mail file for both: this runs at every prompt.
  std::string mail_text;
  const FileRead read = read_text(game_path(kMailFile), mail_text);
  if (read != FileRead::kRead) mail_text.clear();
  const bool lines = show_waiting_lines(mail_text) > 0;
  // A file there but unreadable now is looked at again at the next prompt.
  const bool mail = read != FileRead::kFailed && announce_new_mail(mail_text);
  // What was shown stands under the menu's prompt: the prompt again, under it.
  if (g.save_not_made || lines || mail) draw_prompt(1);
}
