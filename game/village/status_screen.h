// The caller's own status screen (opening menu V, village V) and the line naming the
// city a player is in.
#pragma once

#include <string>

#include "records/records.h"

// The name of the place `where` (user_base.place_in): 0 Village, 1 New York, 2 Detroit,
// 3 Chicago, 4 Nashville, 5 Hollywood; "an unknown place" for any other value.
std::string city_name(int where);

// With `i` 0 prints "\n<string> <city>."; else "<city> <string>". Always 0.
int print_city(const std::string& string, int where, int i);

// Shows the caller's status (lowering his hit points to full ones first when they are
// above them) and returns the key that ends it.
int view_stats();

// Shows the status screen of a copy `u` of a record (another player's, for the player
// directory: nothing of his changes) and returns the key that ends it. Every number shown
// is his own: the hit-point maximum of his level, and no bonus from the caller's pub visit.
int view_stats_of(user_base u);
