// Gold pieces are unsigned 32-bit numbers (`money`, `bank`, prices). Amounts typed by a
// caller arrive as signed 32-bit numbers from get_long, and a negative one must count as
// more than any balance, as it did when both were compared as unsigned 32-bit values.
#pragma once

#include <cstdint>

// True when `balance` gold covers `amount`; a negative amount never fits.
inline bool can_pay(std::uint32_t balance, std::int32_t amount) {
  return static_cast<std::uint32_t>(amount) <= balance;
}

// The same rule for an amount already held as an unsigned 32-bit number.
inline bool can_pay(std::uint32_t balance, std::uint32_t amount) { return amount <= balance; }
