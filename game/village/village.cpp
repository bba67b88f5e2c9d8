#include "game/village/village.h"

#include "door/door.h"
#include "game/board/caller_line.h"
#include "game/board/mail.h"
#include "game/board/news.h"
#include "game/board/news_menu.h"
#include "game/cities/time_travel.h"
#include "game/core/accessible.h"
#include "game/core/colour_text.h"
#include "game/core/menu.h"
#include "game/core/place.h"
#include "game/core/player_status.h"
#include "game/core/players.h"
#include "game/core/shared_io.h"
#include "game/core/state.h"
#include "game/fights/player_fight.h"
#include "game/hills/combat.h"
#include "game/hills/hills.h"
#include "game/village/bank.h"
#include "game/village/castle.h"
#include "game/village/list_screen.h"
#include "game/village/pub.h"
#include "game/village/shops.h"
#include "game/village/status_screen.h"
#include "game/world/node_place.h"
#include "game/world/world.h"

namespace {

// Q: the caller lies down under a tree; the exit handler saves him asleep in the village.
void sleep_in_village() {
  putscol("~=You find some shade under a tree and lay down and go to sleep", 1, 0);
  set_place(cur(), Place::village);
  TDGetch();
  cur().village = 1;
  end_program(0);
}

// The village's keys, shown by its picture but for Q (spoken: their labels in the
// accessible mode); a key without a row redraws the menu.
const std::initializer_list<MenuRow> kVillageMenu = {
    {'*', spoken("Another player's stats"), look_stats},
    {'A', spoken("Armor shop"), [] { armor_fun(); }},
    {'B', spoken("Bank of Thornwick"), [] { bank_(); }},
    {'C', spoken("Castle Greystane"), castle},
    {'D', spoken("Daily news"), [] { d_news(); }},
    {'H', spoken("Hills and the caves"), [] { hills(); }},
    {'L', spoken("Look for someone to fight"), [] { look_for_fight(FightPlace::village); }},
    {'N', [] { line_to_caller(); }},  // only with several callers at once, as its line
    {'P', spoken("Pub: The Crooked Tankard"), [] { pub(); }},
    {'Q', {"~2uit to the ", 2, "", 26}, sleep_in_village},
    {'R', spoken("Read your mail"), [] { read_message(); }},
    {'S', spoken("Send mail"), [] { write_mes(); }},
    {'T', spoken("Time module"), [] { time_cap(Place::village); }},
    {'U', spoken("Users on today"), [] { u_log(); }},
    {'V', spoken("View your stats"), [] { view_stats(); }},
    {'W', spoken("Weapon shop"), [] { weapons_(); }},
    {'Y', spoken("Your list of all players"), [] { data_read(); }},
};

// The first visit of a day rolls the news over; then the caller's mail, which the exit
// handler purges once it has been shown.
void news_and_mail() {
  if (open_news()) reset_news();
  read_message();
  g.readmessage = 1;
}

void wake_up_if_asleep() {
  if (!cur().village) return;
  putscol("~=You wake up from under a tree in the village", 4, 0);
  putscol("~&Press any key to continue", 3, 0);
  TDGetch();
  cur().village = 0;
}

void show_village_menu() {
  set_node_place("in the village");
  set_place(cur(), Place::village);
  show_screen("zorvmen1");
  draw_rows(kVillageMenu, td.TDBBSName);
  if (several_at_once()) {
    if (accessible_mode())
      draw_listed_row('N', "Note to a caller who is on now");
    else
      putscol("                          ~&(~!N~&)~2ote to a caller who is on now", 1, 0);
    draw_prompt(1);
    return;
  }
  draw_prompt(2);
}

}  // namespace

void playgame() {
  const Place left_in = place_of(cur());  // the city the caller left the game in, if any
  if (cur().date != g.now_date) reset_user();
  if (status_of(cur()) == PlayerStatus::killed_asleep) set_status(cur(), PlayerStatus::alive);
  if (status_of(cur()) == PlayerStatus::killed_today) {
    putscol("~5You were on already today and were killed. You will have to wait till tomorow", 4,
            0);
    TDDelay(5000);
    return;
  }
  news_and_mail();
  // A player without gold on hand or in the bank gets the king's gift.
  if (cur().money == 0 && cur().bank == 0) {
    king_send();
    TDGetch();
  }
  // Back in the city he left the game in, at its airport.
  if (left_in != Place::village) time_cap(left_in);
  wake_up_if_asleep();
  run_menu(show_village_menu, kVillageMenu);
}
