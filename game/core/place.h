// Where a player is: the village of the 12th century or one of the five modern cities.
// His record keeps the place as its number (user_base.place_in); the game works with the
// name and converts at the record.
#pragma once

#include <cstdint>

#include "records/records.h"

// The numbers are those of the record's field; a record may hold any other number, which
// the game shows as an unknown place.
enum class Place : std::int16_t {
  village = 0,
  new_york = 1,
  detroit = 2,
  chicago = 3,
  nashville = 4,
  hollywood = 5,
};

inline Place place_of(const user_base& u) { return static_cast<Place>(u.place_in); }
inline void set_place(user_base& u, Place place) { u.place_in = static_cast<std::int16_t>(place); }
// The number of the place, as the record and the screen file names have it.
inline int place_number(Place place) { return static_cast<int>(place); }
