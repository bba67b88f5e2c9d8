// The treasures of the levels' quests (a jewel on levels 1 to 11, the Vaelbrand on 12)
// and the jewel keeper, who may meet a player carrying his level's jewel in the hills and
// buy it back: gold at once, but the level's quest must be done again.
#pragma once

#include <string>

#include "records/records.h"

// Puts the treasure of level `lev` (1 to 12) into `jew`; any other level leaves `jew` as
// it was. Always 0.
int new_jewel(std::string& jew, int lev);

// What the keeper offers for the jewel of a player `u`: the price of his next better
// weapon or armor, whichever is dearer.
long keeper_offer(const user_base& u);

// The keeper's offer, the price of the caller's next better weapon or armor, whichever is
// dearer, repeated until Y or N. Y sells the jewel: the gold is added, the jewel and the
// level's quest steps are cleared. Called from the monster fights while `jewel` is set.
// Always 0.
int jewel_keeper();
