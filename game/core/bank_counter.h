// A bank's counter, shared by the Village Bank (gold, unsigned 32-bit) and the city bank
// (dollars, float): the balance line, the deposit and withdrawal with its A/J choice, and
// the amount of a transfer to another player.
#pragma once

#include <cstdint>

#include "door/door.h"
#include "game/core/colour_text.h"
#include "game/core/menu.h"
#include "game/core/shared_io.h"
#include "game/core/state.h"

namespace bank_counter {

// Gold (unsigned 32-bit) and dollars (float): the balance line and the typed amount.
void show_balance(std::uint32_t);
void show_balance(float);

// A typed gold amount; true when `balance` covers it (a negative one never fits).
bool typed_amount(std::uint32_t balance, std::uint32_t& amount);
// A typed dollar amount; true when it is neither negative nor more than `balance`.
bool typed_amount(float balance, float& amount);

// A deposit or a withdrawal of gold or dollars: where the amount comes from and goes to,
// and the texts.
template <class T>
struct Move {
  T user_base::*from;
  T user_base::*to;
  const char* question;   // after 1 line break, before the A and J lines
  bool selection_prompt;  // "Enter selection" after the A and J lines
  const char* ask;        // the amount's prompt, after 1 line break
  const char* too_much;   // the refusal, after 1 line break
  // The refusal when the balance it goes to has no room for it, after 1 line break; none
  // for dollars, which have no such limit.
  const char* too_full = nullptr;
};

// True when `to` can take `amount` more: gold stops at the largest 32-bit number.
bool has_room(std::uint32_t to, std::uint32_t amount);
bool has_room(float to, float amount);
// Adds `amount` to `to`; gold through add_gold, like every gain of gold.
void add_to(std::uint32_t& to, std::uint32_t amount);
void add_to(float& to, float amount);

// Asks until the typed amount fits the balance it comes from and the one it goes to.
template <class T>
T amount_to_move(const Move<T>& move) {
  for (;;) {
    show_balance(T{});
    putscol(move.ask, 1, 0);
    T amount{};
    if (!typed_amount(cur().*move.from, amount))
      putscol(move.too_much, 1, 0);
    else if (!has_room(cur().*move.to, amount))
      putscol(move.too_full, 1, 0);
    else
      return amount;
  }
}

// A: all of the balance; J: an amount asked for; any other key: nothing.
template <class T>
void move_money(const Move<T>& move) {
  putscol(move.question, 1, 0);
  T amount{};
  bool chosen = false;
  const std::initializer_list<MenuRow> rows = {
      {'A',
       {"~2ll", 2},
       [&] {
         amount = cur().*move.from;
         chosen = true;
       }},
      {'J',
       {"~2ust some", 2},
       [&] {
         amount = amount_to_move(move);
         chosen = true;
       }},
  };
  draw_rows(rows);
  if (move.selection_prompt) draw_prompt(2);
  menu_key(rows, get_key_upper());
  if (!chosen) return;
  if (!has_room(cur().*move.to, amount)) {
    putscol(move.too_full, 1, 0);  // all of it would not fit
    return;
  }
  cur().*move.from -= amount;
  add_to(cur().*move.to, amount);
}

// A typed amount below zero.
bool is_negative(std::uint32_t typed);
bool is_negative(float typed);

// The amount of a transfer from the caller's balance `bank`: a negative amount, or more
// than the balance (`too_much`, then a key), is asked again.
template <class T>
T amount_to_send(T user_base::*bank, const char* too_much) {
  for (;;) {
    TDPuts("\nEnter amount to send.->");
    T amount{};
    const bool fits = typed_amount(cur().*bank, amount);
    if (is_negative(amount)) {
      TDPuts("\nYou can't enter a negative amount try again.");
    } else if (!fits) {
      TDPuts(too_much);
      TDGetch();
    } else {
      return amount;
    }
  }
}

// How a transfer to another player ended while several callers play at once: moved, or
// nothing moved because the receiver is gone, the sender's balance is short, the receiver's
// account is full, or the game lock was busy.
enum class Transfer { moved, gone, short_of_money, no_room, busy };

// Tells the caller why nothing was sent (then a key); true when something was.
bool told_transfer(Transfer outcome);

}  // namespace bank_counter
