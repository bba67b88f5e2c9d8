#include "game/board/news_menu.h"

#include "door/door.h"
#include "game/board/news.h"
#include "game/core/colour_text.h"
#include "game/core/menu.h"
#include "game/core/pause.h"
#include "game/core/player_chooser.h"
#include "game/core/players.h"
#include "game/core/shared_io.h"
#include "game/core/state.h"
#include "game/village/status_screen.h"
#include "game/world/world.h"
#include "records/field.h"

namespace {

void show_news(const char* name) {
  TDClrScr();
  read_news(name);
}

const std::initializer_list<MenuRow> kNewsMenu = {
    {'T', {"~2oday's News", 6}, [] { show_news(kNewsFile); }, true},
    {'Y', {"~2esterday's News"}, [] { show_news(kOldNewsFile); }, true},
};

void show_news_menu() {
  draw_rows(kNewsMenu);
  draw_prompt(9);
}

}  // namespace

int d_news() {
  TDClrScr();
  // Any other key prints the menu again below the old one.
  run_menu(show_news_menu, kNewsMenu);
  press_any_key(2);
  return 0;
}

void look_stats() {
  const int chosen = choose_player("\n\nEnter number of the player you want to view stats of.->",
                                   " is this right y/n ->");
  if (chosen < 0) return;
  int shown = chosen;
  if (several_at_once()) {
    // His record as the file holds it now, not as it was before the confirmation's key.
    const std::string name(field_text(user_rec(chosen).name));
    refresh_players();
    shown = find_player(name);
    if (shown >= g.user_cnt) {
      TDPuts("\nThat player is no longer in the game.");
      press_any_key(2);
      return;
    }
  }
  // A copy: his record stays as it is, and the caller stays the caller (a hang-up on this
  // screen saves the caller's own record and log row).
  const user_base other = user_rec(shown);
  view_stats_of(other);
}
