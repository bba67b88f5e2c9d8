/*
 * Publishes the caller's place and alias in this node's slot note, editing a copy and writing it
 * back only when something changed.
 */
#include "game/world/node_place.h"

#include "game/core/place.h"
#include "game/core/record_store.h"
#include "game/core/state.h"
#include "game/world/world.h"

void set_node_place(const std::string& place) {
  if (!several_at_once() || !g.resources.slot || !g.resources.slot->held()) return;
  NodeNote note = g.resources.slot->note();
  note.place = place;
  if (g.cur_user >= 0 && g.cur_user < g.user_cnt) note.alias = alias_of(cur());
  if (note == g.resources.slot->note()) return;
  g.resources.slot->update(note);
}

void set_node_place_in_city(const std::string& what) {
  static const char* const kCities[] = {"New York", "Detroit", "Chicago", "Nashville", "Hollywood"};
  const int city = place_number(place_of(cur()));
  // City numbers start at 1, so 2 gives "in Detroit"; a number outside 1 to 5 leaves the text
  // without a city.
  set_node_place(city >= 1 && city <= 5 ? what + " in " + kCities[city - 1] : what);
}
