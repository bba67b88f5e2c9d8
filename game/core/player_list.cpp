#include "game/core/player_list.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "game/core/colour_text.h"
#include "game/core/player_status.h"
#include "game/core/state.h"
#include "records/field.h"

const char* const kListRule =
    "<*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*>";

int aliascmp(const std::string& a, const std::string& b) {
  return strcasecmp(strip_colour_codes(a).c_str(), strip_colour_codes(b).c_str());
}

namespace {

list_row row_of(const user_base& u) {
  list_row row = zero_record<list_row>();
  copy_field(row.alias, field_text(u.alias));
  copy_field(row.experience, std::to_string(u.experience));
  copy_field(row.level, std::to_string(u.level));
  copy_field(row.stat, status_of(u) != PlayerStatus::alive ? "~4Dead" : "~=Alive");
  copy_field(row.gender, field_text(u.gender));
  copy_field(row.role, field_text(u.role));
  return row;
}

}  // namespace

void int_list() {
  if (static_cast<int>(g.list.size()) < g.user_cnt)
    g.list.resize(static_cast<size_t>(g.user_cnt), zero_record<list_row>());
  for (int i = 0; i < g.user_cnt; ++i) g.list[static_cast<size_t>(i)] = row_of(user_rec(i));
}

void sort_list() {
  const size_t n = std::min(g.list.size(), static_cast<size_t>(g.user_cnt < 0 ? 0 : g.user_cnt));
  // The ranking exchanges rows exactly as the game always has (each row against every
  // later one, a greater experience moving up), so rows of equal experience keep the
  // order players know from the bulletins. Each row's number is read from its text once
  // and travels with it; the rows themselves are put in order at the end.
  std::vector<std::pair<long, size_t>> keys(n);
  for (size_t i = 0; i < n; ++i) keys[i] = {std::atol(g.list[i].experience), i};
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j)
      if (keys[j].first > keys[i].first) std::swap(keys[i], keys[j]);
  std::vector<list_row> ranked(n);
  for (size_t i = 0; i < n; ++i) ranked[i] = g.list[keys[i].second];
  std::copy(ranked.begin(), ranked.end(), g.list.begin());
}
std::array<list_field, 6> list_fields(const list_row& row) {
  return {{{std::string(field_text(row.alias)), 28},
           {std::string(field_text(row.experience)), 15},
           {std::string(field_text(row.level)), 7},
           {std::string(field_text(row.stat)), 10},
           {std::string(field_text(row.role)), 15},
           {std::string(field_text(row.gender)), 0}}};
}
