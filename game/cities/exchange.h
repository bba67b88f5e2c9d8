// The currency exchange of the modern cities (gold into dollars, a daily allowance that
// grows with the level) and the talk line of a person who got his quest item.
#pragma once

#include <string>

#include "records/records.h"

// Gold pieces a player `u` may still exchange today: level x 50 less what he exchanged.
long exchange_allowance_left(const user_base& u);

// The exchange: at most level x 50 gold pieces a day, $100.00 for each. Always 0.
int cur_ex();

// Puts on the talk wall the line in which `hname` thanks player `pname` for `hitem`, one
// line however long the names are. Always 0.
int game_talk(const std::string& hname, const std::string& hitem, const std::string& pname);
