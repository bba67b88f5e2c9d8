/*
 * Fills g.list with one text row per player, then orders it by experience, highest first.
 * int_list() must run before sort_list(), which parses the experience back out of the row text and
 * moves rows, so a row's place no longer matches its player index.
 */
#include "game/player_list.h"

#include <strings.h>

#include <cstdlib>
#include <utility>

#include "game/colour_text.h"
#include "game/state.h"
#include "records/field.h"

int aliascmp(const std::string& a, const std::string& b) {
  return strcasecmp(strip_colour_codes(a).c_str(), strip_colour_codes(b).c_str());
}

void int_list() {
  // The list only grows here; rows past g.user_cnt may be left from removed players.
  if (static_cast<int>(g.list.size()) < g.user_cnt)
    g.list.resize(static_cast<size_t>(g.user_cnt), zero_record<list_user>());
  for (int i = 0; i < g.user_cnt; ++i) {
    const user_base& u = user_rec(i);
    list_user& row = g.list[static_cast<size_t>(i)];
    row = zero_record<list_user>();
    copy_field(row.alias, field_text(u.alias));
    copy_field(row.experience, std::to_string(u.experience));
    copy_field(row.level, std::to_string(u.level));
    copy_field(row.stat, u.status ? "~4Dead" : "~=Alive");
    copy_field(row.gender, field_text(u.gender));
    copy_field(row.role, field_text(u.role));
  }
}

void sort_list() {
  for (int i = 0; i < g.user_cnt; ++i)
    for (int j = i + 1; j < g.user_cnt; ++j)
      if (std::atol(g.list[j].experience) > std::atol(g.list[i].experience))
        std::swap(g.list[i], g.list[j]);
}
