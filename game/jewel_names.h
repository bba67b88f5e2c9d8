// The treasures of the levels' quests: a jewel on levels 1 to 11, the Vaelbrand on 12.
//
// Only the names for now; the jewel keeper who buys them back comes with the quests.
#pragma once

#include <string>

// Puts the treasure of level `lev` (1 to 12) into `jew`; any other level leaves `jew` as
// it was. Always 0.
int new_jewel(std::string& jew, int lev);
