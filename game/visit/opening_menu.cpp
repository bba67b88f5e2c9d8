#include "game/visit/opening_menu.h"

#include "door/door.h"
#include "game/board/mail.h"
#include "game/core/colour_text.h"
#include "game/core/colours.h"
#include "game/core/menu.h"
#include "game/core/shared_io.h"
#include "game/core/state.h"
#include "game/village/list_screen.h"
#include "game/village/status_screen.h"
#include "game/village/village.h"
#include "game/world/node_place.h"
#include "game/world/who_is_on.h"
#include "game/world/world.h"

namespace {

void show_instructions() {
  set_colour(kYellow);
  TDClrScr();
  TDDisplayFile(find_screen("zorvint.txt").c_str());
}

// The keys the opening picture shows but for Q (spoken: their labels in the accessible
// mode). No row leaves: the opening menu ends only with the program.
const std::initializer_list<MenuRow> kOpeningMenu = {
    {'I', spoken("Instructions"), show_instructions},
    {'L', spoken("List of players"), [] { data_read(); }},
    {'P', spoken("Play the game"), playgame},
    {'Q', {"~2uit to the ", 0, "", 7}, [] { end_program(0); }},
    {'R', spoken("Read your mail"), [] { read_message(); }},
    {'S', spoken("Send mail"), [] { write_mes(); }},
    {'V', spoken("View your stats"), [] { view_stats(); }},
};

// With several callers at once: who is playing now, and where, under the menu.
void show_who_is_on() {
  if (!several_at_once()) return;
  putscol("~&Playing now:", 2, 0);
  for (const std::string& line : who_is_on_lines()) putscol(line, 1, 0);
}

void show_opening_menu() {
  set_node_place("at the opening menu");
  TDClrScr();
  putscol(g.all_date, 1, 16);
  putscol(g.now_time, 0, 0);
  show_screen("zrvintro");
  draw_rows(kOpeningMenu, td.TDBBSName);
  show_who_is_on();
  draw_prompt(2);
}

}  // namespace

void open_menu() {
  run_menu(show_opening_menu, kOpeningMenu);
  end_program(0);
}
