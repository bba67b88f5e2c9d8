// The ranked player list: one text row per player, rebuilt from the records whenever it is
// shown or written, ranked by experience.
#pragma once

#include <array>
#include <string>

#include "game/core/game_types.h"

// One field of a row as the list shows it: its text and the width it is filled up to
// (colour codes not counted; 0 for no filling).
struct list_field {
  std::string text;
  int width;
};

// The fields of a row in column order: alias, experience, level, status, role, gender.
// The screen list and both bulletins print these columns.
std::array<list_field, 6> list_fields(const list_row& row);

// The 79-character rule under the list headers and the status screen's title.
extern const char* const kListRule;

// Compares two names with colour codes removed, ignoring case (0 when equal).
int aliascmp(const std::string& a, const std::string& b);

// Rebuilds rows 0 to user_cnt - 1 of g.list from the player records, in record order.
void int_list();

// Ranks the rows by experience, highest first; rows of equal experience are never
// exchanged.
void sort_list();
