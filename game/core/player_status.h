// Whether a player is alive, as his record keeps it (user_base.status, as its number).
#pragma once

#include <cstdint>

#include "records/records.h"

enum class PlayerStatus : std::int16_t {
  alive = 0,
  // Killed by a monster or in self defence: out of the game until the next day.
  killed_today = 1,
  // Killed asleep by another player: alive again at his next visit.
  killed_asleep = 2,
};

inline PlayerStatus status_of(const user_base& u) { return static_cast<PlayerStatus>(u.status); }
inline void set_status(user_base& u, PlayerStatus status) {
  u.status = static_cast<std::int16_t>(status);
}
