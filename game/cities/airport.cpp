#include "game/cities/airport.h"

#include "door/door.h"
#include "game/cities/motel.h"
#include "game/core/colour_text.h"
#include "game/core/colours.h"
#include "game/core/menu.h"
#include "game/core/pause.h"
#include "game/core/place.h"
#include "game/core/shared_io.h"
#include "game/core/state.h"
#include "game/fights/player_fight.h"
#include "game/village/list_screen.h"
#include "game/village/status_screen.h"
#include "game/world/node_place.h"

namespace {

// A player who slept in a room or on a bench here wakes up before the airport shows.
void wake_up() {
  if (cur().hotel != 0) {
    set_colour(kWhite);
    TDPrintf("\nYou wake up well rested and leave room %d and walk over to the airport.",
             cur().hotel);
    cur().hotel = 0;
    putscol("~2", 0, 0);
    TDGetch();
  }
  if (cur().bench != 0) {
    putscol("~=You wake up on a hard bench at the airport.", 1, 0);
    cur().bench = 0;
    press_any_key(2);
  }
}

void fly_to(Place place) { set_place(cur(), place); }

// Q: a night on a bench; at the New York airport the caller sees the line until a key.
[[noreturn]] void sleep_on_bench(bool new_york) {
  TDClrScr();
  TDPrintf(new_york ? "\nYou find a bench and lay down and go to sleep."
                    : "\nYou find a bench and lay down and go to sleep");
  cur().bench = 1;
  if (new_york)
    TDGetch();
  else
    TDDelay(5000);
  end_program(0);
}

const std::initializer_list<MenuRow> kNewYorkAirport = {
    {'C', spoken("Chicago, gate 12"), [] { fly_to(Place::chicago); }},
    {'D', spoken("Detroit, gate 7"), [] { fly_to(Place::detroit); }},
    {'G', spoken("Go back to the cab stand"), {}, true},
    {'H', spoken("Hollywood, gate 31"), [] { fly_to(Place::hollywood); }},
    {'L', spoken("Look around the benches"), [] { look_for_fight(FightPlace::airport); }},
    {'N', spoken("Nashville, gate 19"), [] { fly_to(Place::nashville); }},
    {'Q', {"~2uit to ", 0}, [] { sleep_on_bench(true); }},
    {'R', spoken("Rent a room at the motel"), [] { motel(); }},
    {'V', spoken("View your stats"), [] { view_stats(); }},
    {'W', spoken("Who else is playing"), [] { data_read(); }},
};

const std::initializer_list<MenuRow> kCityAirport = {
    {'B', spoken("Book a room at the motel"), [] { motel(); }},
    {'G', spoken("Go back to the cab stand"), {}, true},
    {'L', spoken("Look around the benches"), [] { look_for_fight(FightPlace::airport); }},
    {'Q', {"~2uit to ", 0}, [] { sleep_on_bench(false); }},
    {'R', spoken("Return flight to New York"), [] { fly_to(Place::new_york); }},
    {'V', spoken("View your stats"), [] { view_stats(); }},
    {'W', spoken("Who else is playing"), [] { data_read(); }},
};

// The airport screen of city `place` with its keys, the quit line and prompt where the
// screen has room.
void show_airport(Place place, std::initializer_list<MenuRow> rows) {
  set_node_place_in_city("at the airport");
  const bool new_york = place == Place::new_york;
  show_screen("airport" + std::to_string(place_number(place)));
  if (g.ansi) TDGotoXY(new_york ? 13 : 15, new_york ? 11 : 8);
  draw_rows(rows, td.TDBBSName);
  if (g.ansi) TDGotoXY(new_york ? 13 : 15, 23);
  draw_prompt(g.ansi ? 0 : 1);
}

}  // namespace

int air_port() {
  wake_up();
  // A flight changes the city: every pass shows the airport the caller is at now.
  for (;;) {
    const Place place = place_of(cur());
    const std::initializer_list<MenuRow> rows =
        place == Place::new_york ? kNewYorkAirport : kCityAirport;
    show_airport(place, rows);
    if (menu_key(rows, get_key_upper())) return 0;
  }
}
