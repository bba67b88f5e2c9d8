/*
 * Looks up a level's treasure by position: level 1 reads entry 0, Sapphire, and level 12 entry 11,
 * Vaelbrand.
 */
#include "game/jewel_names.h"

namespace {

const char* const kTreasures[12] = {"Sapphire", "Aquamarine", "Ruby",  "Emerald",
                                    "Amethyst", "Onyx",       "Garnet", "Opal",
                                    "Topaz",    "Diamond",    "Spinet", "Vaelbrand"};

}  // namespace

int new_jewel(std::string& jew, int lev) {
  if (lev >= 1 && lev <= 12) jew = kTreasures[lev - 1];
  return 0;
}
