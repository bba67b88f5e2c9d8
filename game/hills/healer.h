// The healer in the hills, who sells hit points at 5 gold pieces each, and the magician
// of the hills, who sells a magic cloak that hides its owner asleep in a motel room until
// the next day.
#pragma once

#include <cstdint>

// Gold pieces per hit point.
constexpr int kHealPrice = 5;

// What the healer does for a request.
struct Healing {
  bool gold_short = false;  // the gold cannot pay the request (or it was negative)
  std::int32_t amount = 0;  // the request, or when gold_short the points the gold pays for
  std::int32_t points = 0;  // what is healed: amount, but never past the missing points
};
// A request of `requested` points (a negative one counts as more than the gold pays
// for) by a player `missing` points short of full with `money` gold. Computed in 32
// bits: gold of any amount heals at most the missing points.
Healing heal_points(std::int32_t requested, std::int32_t missing, std::uint32_t money);

// The healer's dialogue for the caller: (S)ome or (H)eal all. Always 0.
int heal_a();

// The magician's offer of the cloak for level x 500 gold. Always 0.
int magic_cloak();
