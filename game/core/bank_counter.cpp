/*
 * Supplies the parts of the bank templates that differ between unsigned gold and float dollars, as
 * overloads chosen by the argument's type. A typed amount is checked against the paying balance,
 * then against the room in the receiving one, and only then added. told_transfer turns a
 * transfer's outcome into a message.
 */
#include "game/core/bank_counter.h"

#include "game/core/gold.h"

namespace bank_counter {

void show_balance(std::uint32_t) {
  TDPrintf("\n\n                       Gold on hand %ld Gold in bank %ld",
           static_cast<long>(cur().money), static_cast<long>(cur().bank));
}

void show_balance(float) {
  TDPrintf("\n\n                     Money on hand %.2f Money in bank %.2f",
           static_cast<double>(cur().currency), static_cast<double>(cur().citybank));
}

bool typed_amount(std::uint32_t balance, std::uint32_t& amount) {
  // Read as signed, so a typed -5 reaches can_pay as -5 while amount holds 4294967291; is_negative
  // casts that back to find the sign.
  const std::int32_t typed = get_long();
  amount = static_cast<std::uint32_t>(typed);
  return can_pay(balance, typed);
}

bool typed_amount(float balance, float& amount) {
  amount = get_float();
  return amount >= 0 && amount <= balance;
}

bool has_room(std::uint32_t to, std::uint32_t amount) { return has_room_for(to, amount); }
// Dollars have no ceiling, so too_full may stay null: its branch is not reached.
bool has_room(float, float) { return true; }

void add_to(std::uint32_t& to, std::uint32_t amount) { add_gold(to, amount); }
void add_to(float& to, float amount) { to += amount; }

bool told_transfer(Transfer outcome) {
  switch (outcome) {
    case Transfer::moved: return true;
    case Transfer::gone: TDPuts("\nThat player is no longer in the game. Nothing was sent."); break;
    case Transfer::short_of_money: TDPuts("\nYou don't have that much in the bank."); break;
    case Transfer::no_room:
      TDPuts("\nThat player's account can't hold that much more gold.");
      break;
    case Transfer::busy: TDPuts("\nThe bank is too busy just now. Nothing was sent."); break;
  }
  TDGetch();
  return false;
}

bool is_negative(std::uint32_t typed) { return static_cast<std::int32_t>(typed) < 0; }
bool is_negative(float typed) { return typed < 0; }

}  // namespace bank_counter
