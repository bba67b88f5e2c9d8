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
#include "game/core/place.h"
#include "game/core/shared_io.h"
#include "game/core/state.h"

namespace {

bool in_new_york() { return place_of(cur()) == Place::new_york; }

// A treasure must go to the king first. A caller who comes back in a city while he holds
// one stays in the village, and no longer sleeps in a room or on a bench there.
bool holds_treasure(Place place) {
  user_base& me = cur();
  if (!me.jewel && !me.sword) return false;
  TDClrScr();
  if (me.jewel)
    TDPrintf(
        "\nYou just remember that you already have the jewel and need to take it\nto the king first.");
  else
    TDPrintf(
        "\nYou just remember that you already have the Vaelbrand and need to take it\nto the king first.");
  if (place != Place::village) {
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
  show_screen("timemod1");
  years(1300, 100);
  set_place(cur(), Place::new_york);
  if (g.ansi) TDGotoXY(1, 20);
  TDGetch();
}

void journey_back() {
  show_screen("timemod2");
  years(1900, -100);
  TDGetch();
}

void show_cab(std::initializer_list<MenuRow> rows) {
  putscol("You flag down a cab. The driver asks where you want to go.", 5, 0);
  draw_rows(rows);
  draw_prompt(9);
}

// The cab until the caller goes back. Its rows are made anew at every pass: the airport
// may fly him to another city, and the way back of R is that of the city he is in.
void take_cab() {
  for (;;) {
    const std::initializer_list<MenuRow> rows = {
        {'A', {"~2irport", 6}, [] { air_port(); }},
        {'C', {"~2urrency exchange"}, [] { cur_ex(); }},
        {'B', {"~2ank"}, cty_bank},
        {'R', {in_new_york() ? "eturn to front of module" : "eturn to streets downtown"}, {}, true},
    };
    show_cab(rows);
    if (menu_key(rows, get_key_upper())) return;
  }
}

// The street of New York, where the time module stands, and of the other cities.
const std::initializer_list<MenuRow> kNewYorkStreet = {
    {'R', {"~2eturn to 12th Century", 4}, {}, true},
    {'W', {"~2alk down street"}, [] { keep_walking(); }},
    {'G', {"~2et a cab"}, take_cab},
};
const std::initializer_list<MenuRow> kCityStreet = {
    {'W', {"~2alk down street"}, [] { keep_walking(); }},
    {'G', {"~2et a cab"}, take_cab},
};

void show_street(std::initializer_list<MenuRow> rows) {
  if (in_new_york())
    show_screen("skyline");
  else
    putscol("", 4, 0);
  draw_rows(rows);
  draw_prompt(1);
}

// The street menu until the caller goes back to the 12th century from New York; the
// other cities have no module, and R does nothing there.
void street_menu() {
  for (;;) {
    const std::initializer_list<MenuRow> rows = in_new_york() ? kNewYorkStreet : kCityStreet;
    show_street(rows);
    if (menu_key(rows, get_key_upper())) return;
  }
}

}  // namespace

int time_cap(Place place) {
  if (holds_treasure(place)) return 0;
  if (place != Place::village) {
    air_port();
    take_cab();
  } else {
    journey_out();
  }
  street_menu();
  journey_back();
  return 0;
}
