#include "game/core/record_repair.h"

#include <cstdint>
#include <string>

#include "game/core/fail.h"
#include "game/core/place.h"
#include "game/core/state.h"
#include "records/env.h"
#include "records/field.h"
#include "records/install_files.h"

namespace {

constexpr int kLevels = 12;       // the levels a quest item can be bought for
constexpr int kShopItems = 15;    // the configuration's weapon and armor names
constexpr int kMotelRooms = 200;  // room 0: not in a room
constexpr int kQuestSlots = 4;    // item[1] to item[4]: the level an item was bought for

// One field of a record: its name for the sysop, its valid range and the value a new
// player has.
struct Field {
  const char* name;
  int16_t& value;
  int lowest, highest;
  int16_t fresh;
};

bool mend(const user_base& u, const Field& f) {
  if (f.value >= f.lowest && f.value <= f.highest) return false;
  sysop_note("\nThe record of " + std::string(field_text(u.name)) + " had " + f.name + " " +
             std::to_string(f.value) + ", outside " + std::to_string(f.lowest) + " to " +
             std::to_string(f.highest) + "; it is now " + std::to_string(f.fresh) + ".");
  f.value = f.fresh;
  return true;
}

// A level past the twelve is kept while its monster file is installed (a sysop may add
// levels); one with no file would end every visit, so it is brought to the nearest of the
// twelve.
bool mend_level(user_base& u) {
  if (u.level >= 1 && u.level <= kLevels) return false;
  if (u.level > kLevels &&
      Env::current().exists(find_install_file(game_dir(), level_file_name(u.level))))
    return false;
  const int16_t nearest = static_cast<int16_t>(u.level < 1 ? 1 : kLevels);
  return mend(u, {"level", u.level, 1, kLevels, nearest});
}

}  // namespace

int repair_damaged_record(user_base& u) {
  const int16_t village = static_cast<int16_t>(place_number(Place::village));
  const Field fields[] = {
      {"place_in", u.place_in, place_number(Place::village), place_number(Place::hollywood),
       village},
      {"games_won", u.games_won, 0, INT16_MAX, 0},
      {"hotel", u.hotel, 0, kMotelRooms, 0},
      {"weapon", u.weapon, 1, kShopItems, 1},
      {"armor", u.armor, 1, kShopItems, 1},
  };
  int mended = 0;
  for (const Field& f : fields) mended += mend(u, f) ? 1 : 0;
  mended += mend_level(u) ? 1 : 0;
  for (int slot = 1; slot <= kQuestSlots; ++slot) {
    const std::string name = "item[" + std::to_string(slot) + "]";
    mended += mend(u, {name.c_str(), u.item[slot], 0, kLevels, 0}) ? 1 : 0;
  }
  return mended;
}
