// A damaged or hand-edited player record made playable at the start of a visit.
//
// Some fields of user_base pick a screen file, a data file or a row of a table: the city
// (`place_in`: the airport screens), the knighthoods (`games_won`: the story set), the
// motel room, the weapon and armor numbers and the levels of the quest items. A number
// outside its range would send the caller to a file that does not exist, or end his visit
// at every call; zorvcfg does not edit all of them. Such a field is set to the value a new
// player has, and the sysop is told which field of whose record was mended (never the
// caller). A level past the twelve is kept while its monster file is installed (a sysop may add
// levels beyond level_12.dat); without one it is brought to the nearest of the twelve.
#pragma once

#include "records/records.h"

// Mends every out-of-range field of `u` that picks a file, a screen or a table row, with
// one sysop note per field. Returns the number of fields mended.
int repair_damaged_record(user_base& u);
