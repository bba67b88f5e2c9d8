#include "game/bank.h"

#include <cstdint>

#include "door/door.h"
#include "game/colour_text.h"
#include "game/gold.h"
#include "game/menu.h"
#include "game/shared_io.h"
#include "game/state.h"

namespace {

const char* const kSeparator =
    "\n=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=";

// The texts that tell a deposit from a withdrawal and the village from the city.
struct Move {
  const char* question;   // after 1 line break, before the A and J lines
  bool selection_prompt;  // "Enter selection" after the A and J lines
  const char* ask;        // the amount's prompt, after 1 line break
  const char* too_much;   // the refusal, after 1 line break
};

// Shows the question and the A and J lines; returns the key, upper-cased.
int all_or_some(const Move& move) {
  putscol(move.question, 1, 0);
  putscol("~&(~!A~&)~2ll", 2, 0);
  putscol("~&(~!J~&)~2ust some", 2, 0);
  if (move.selection_prompt) putscol("~&Enter ~2selection ? >", 2, 0);
  return get_key_upper();
}

// --- Village Bank: gold, unsigned 32-bit, typed amounts compared through can_pay.

void gold_balance() {
  TDPrintf("\n\n                       Gold on hand %ld Gold in bank %ld", static_cast<long>(cur().money),
           static_cast<long>(cur().bank));
}

// Asks until the typed amount fits what `balance` reads; a negative one never does.
std::uint32_t gold_amount(const Move& move, std::uint32_t (*balance)()) {
  for (;;) {
    gold_balance();
    putscol(move.ask, 1, 0);
    const std::int32_t amount = get_long();
    if (can_pay(balance(), amount)) return static_cast<std::uint32_t>(amount);
    putscol(move.too_much, 1, 0);
  }
}

std::uint32_t gold_on_hand() { return cur().money; }
std::uint32_t gold_in_bank() { return cur().bank; }

const Move kGoldDeposit = {"~&How much gold do you want to deposit? ", true, "~&Enter amount to deposit ->",
                           "~&You don't have that much gold on you to deposit."};
const Move kGoldWithdrawal = {"~&How much gold do you want to withdraw?", false, "~&Enter amount to withdraw? ->",
                              "~&You don't have that much gold in the bank to withdraw."};

void deposit_gold() {
  const int key = all_or_some(kGoldDeposit);
  std::uint32_t amount = 0;
  if (key == 'A') amount = cur().money;
  else if (key == 'J') amount = gold_amount(kGoldDeposit, gold_on_hand);
  else return;
  cur().money -= amount;
  cur().bank += amount;
}

void withdraw_gold() {
  const int key = all_or_some(kGoldWithdrawal);
  std::uint32_t amount = 0;
  if (key == 'A') amount = cur().bank;
  else if (key == 'J') amount = gold_amount(kGoldWithdrawal, gold_in_bank);
  else return;
  cur().bank -= amount;
  cur().money += amount;
}

void show_village_bank() {
  TDClrScr();
  TDPuts("\n\n                           Village Bank and Trust");
  TDPuts(kSeparator);
  gold_balance();
  putscol("~&(~!D~&)~2eposit gold", 6, 0);
  putscol("~&(~!W~&)~2ithdraw gold", 1, 0);
  putscol("~&(~!S~&)~2end gold to other players", 1, 0);
  putscol("~&(~!R~&)~2eturn to village square", 1, 0);
  putscol("~&Enter ~2selection ? >", 9, 0);
}

// --- City bank: dollars, floats shown with two decimals.

void money_balance() {
  TDPrintf("\n\n                     Money on hand %.2f Money in bank %.2f", static_cast<double>(cur().currency),
           static_cast<double>(cur().citybank));
}

// Asks until the typed amount is neither negative nor more than what `balance` reads.
float money_amount(const Move& move, float (*balance)()) {
  for (;;) {
    money_balance();
    putscol(move.ask, 1, 0);
    const float amount = get_float();
    if (amount >= 0 && amount <= balance()) return amount;
    putscol(move.too_much, 1, 0);
  }
}

float money_on_hand() { return cur().currency; }
float money_in_bank() { return cur().citybank; }

const Move kMoneyDeposit = {"~&How much money do you want to deposit", false, "~&Enter amount to deposit ->",
                            "~&You don't have that much money on you to deposit."};
const Move kMoneyWithdrawal = {"~&How much money do you want to withdraw?", false, "~&Enter amount to withdraw ->",
                               "~&You don't have that much money in the bank to withdraw."};

void deposit_money() {
  const int key = all_or_some(kMoneyDeposit);
  float amount = 0;
  if (key == 'A') amount = cur().currency;
  else if (key == 'J') amount = money_amount(kMoneyDeposit, money_on_hand);
  else return;
  cur().currency -= amount;
  cur().citybank += amount;
}

void withdraw_money() {
  const int key = all_or_some(kMoneyWithdrawal);
  float amount = 0;
  if (key == 'A') amount = cur().citybank;
  else if (key == 'J') amount = money_amount(kMoneyWithdrawal, money_in_bank);
  else return;
  cur().citybank -= amount;
  cur().currency += amount;
}

void show_city_bank() {
  TDClrScr();
  TDPuts(cur().place_in == 1 ? "\n\n                           New York Bank and Trust"
                             : "\n\n                      New York Bank and Trust branch Bank");
  TDPuts(kSeparator);
  money_balance();
  putscol("~&(~!D~&)~2eposit money", 6, 0);
  putscol("~&(~!W~&)~2ithdraw money", 1, 0);
  putscol("~&(~!S~&)~2end money to other players", 1, 0);
  putscol("~&(~!R~&)~2eturn", 1, 0);
  putscol("~&Enter ~2selection ? >", 9, 0);
}

}  // namespace

void bank_() {
  run_menu(show_village_bank, {
                                  {'D', deposit_gold},
                                  {'R', nullptr, true},
                                  {'W', withdraw_gold},
                              });
}

void cty_bank() {
  run_menu(show_city_bank, {
                               {'D', deposit_money},
                               {'R', nullptr, true},
                               {'W', withdraw_money},
                           });
}
