#include "game/cities/time_travel.h"

#include "door/door.h"
#include "game/cities/airport.h"
#include "game/cities/city_bank.h"
#include "game/cities/exchange.h"
#include "game/cities/streets.h"
#include "game/core/colour_text.h"
#include "game/core/line_editor.h"
#include "game/core/menu.h"
#include "game/core/pause.h"
#include "game/core/shared_io.h"
#include "game/core/state.h"

namespace {

constexpr int kNewYork = 1;

bool in_new_york() { return cur().place_in == kNewYork; }

// A treasure must go to the king first. A caller who comes back in a city while he holds
// one stays in the village, and no longer sleeps in a room or on a bench there.
bool holds_treasure(int place_name) {
  user_base& me = cur();
  if (!me.jewel && !me.sword) return false;
  TDClrScr();
  if (me.jewel)
    TDPrintf(
        "\nYou just remember that you already have the jewel and need to take it\nto the king first.");
  else
    TDPrintf(
        "\nYou just remember that you already have the Vaelbrand and need to take it\nto the king first.");
  if (place_name != 0) {
    me.hotel = 0;
    me.bench = 0;
  }
  press_any_key(2);
  return true;
}

// The eight years of a journey, one a step, from `first` on by `step`.
void years(int first, int step) {
  for (int i = 0; i < 8; ++i) {
    const int year = first + i * step;
    if (g.ansi) {
      TDGotoXY(12, 12);
      TDSetColor(i + 1, 0);
      TDPrintf(g.sound_on ? "%d\a" : "%d", year);
    } else {
      TDPrintf(g.sound_on ? "yr %d\a " : "yr %d ", year);
    }
    short_pause();
  }
}

void journey_out() {
  Display_ans(find_screen(screen_file("timemod1")));
  years(1300, 100);
  cur().place_in = kNewYork;
  if (g.ansi) TDGotoXY(1, 20);
  TDGetch();
}

void journey_back() {
  Display_ans(find_screen(screen_file("timemod2")));
  years(1900, -100);
  TDGetch();
}

void show_cab() {
  putscol("You flag down a cab. The driver asks where you want to go.", 5, 0);
  putscol("~&(~!A~&)~2irport", 6, 0);
  putscol("~&(~!C~&)~2urrency exchange", 1, 0);
  putscol("~&(~!B~&)~2ank", 1, 0);
  putscol(
      in_new_york() ? "~&(~!R~&)eturn to front of module" : "~&(~!R~&)eturn to streets downtown", 1,
      0);
  putscol("~&Enter ~2selection ? >", 9, 0);
}

void take_cab() {
  run_menu(show_cab, {
                         {'A', [] { air_port(); }},
                         {'B', cty_bank},
                         {'C', [] { cur_ex(); }},
                         {'R', {}, true},
                     });
}

void show_street() {
  if (in_new_york()) {
    Display_ans(find_screen(screen_file("skyline")));
    putscol("~&(~!R~&)~2eturn to 12th Century", 4, 0);
  } else {
    putscol("", 4, 0);
  }
  putscol("~&(~!W~&)~2alk down street", 1, 0);
  putscol("~&(~!G~&)~2et a cab", 1, 0);
  putscol("~&Enter ~2selection ? >", 1, 0);
}

// The street menu until the caller goes back to the 12th century from New York; R does
// nothing in the other cities, which have no module.
void street_menu() {
  const std::initializer_list<MenuRow> rows = {
      {'G', take_cab},
      {'W', [] { keep_walking(); }},
  };
  for (;;) {
    show_street();
    const int key = get_key_upper();
    if (key == 'R' && in_new_york()) return;
    menu_key(rows, key);
  }
}

}  // namespace

int time_cap(int place_name) {
  if (holds_treasure(place_name)) return 0;
  if (place_name != 0) {
    air_port();
    take_cab();
  } else {
    journey_out();
  }
  street_menu();
  journey_back();
  return 0;
}
