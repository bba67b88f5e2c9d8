// Gold pieces are unsigned 32-bit numbers (`money`, `bank`, prices). Amounts typed by a
// caller arrive as signed 32-bit numbers from get_long. No balance ever wraps past the
// largest 32-bit number: a move the caller chose is refused when it would not fit (see
// has_room_for), and a gain he cannot refuse stops at the top (add_gold).
#pragma once

#include <cstdint>
#include <limits>

// The most gold one balance can hold.
constexpr std::uint32_t kMostGold = std::numeric_limits<std::uint32_t>::max();

// True when `balance` gold covers `amount`. A negative amount is refused before any
// comparison: seen as unsigned it would fit any balance of 2^31 or more.
inline bool can_pay(std::uint32_t balance, std::int32_t amount) {
  return amount >= 0 && static_cast<std::uint32_t>(amount) <= balance;
}

// The same rule for an amount already held as an unsigned 32-bit number.
inline bool can_pay(std::uint32_t balance, std::uint32_t amount) { return amount <= balance; }

// True when `amount` more gold still fits into `balance`.
inline bool has_room_for(std::uint32_t balance, std::uint32_t amount) {
  return amount <= kMostGold - balance;
}

// Adds `amount` to `balance`, stopping at kMostGold. Every gain of gold goes through here;
// a move that may be refused asks has_room_for first.
inline void add_gold(std::uint32_t& balance, std::uint32_t amount) {
  balance = has_room_for(balance, amount) ? balance + amount : kMostGold;
}
