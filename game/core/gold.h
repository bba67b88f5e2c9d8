// Gold pieces are unsigned 32-bit numbers (`money`, `bank`, prices). Amounts typed by a
// caller arrive as signed 32-bit numbers from get_long.
#pragma once

#include <cstdint>

// True when `balance` gold covers `amount`. A negative amount is refused before any
// comparison: seen as unsigned it would fit any balance of 2^31 or more.
inline bool can_pay(std::uint32_t balance, std::int32_t amount) {
  return amount >= 0 && static_cast<std::uint32_t>(amount) <= balance;
}

// The same rule for an amount already held as an unsigned 32-bit number.
inline bool can_pay(std::uint32_t balance, std::uint32_t amount) { return amount <= balance; }
