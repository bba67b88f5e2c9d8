#include "game/bank.h"

#include <cstdint>

#include "door/door.h"
#include "game/colour_text.h"
#include "game/gold.h"
#include "game/mail.h"
#include "game/menu.h"
#include "game/player_chooser.h"
#include "game/shared_io.h"
#include "game/state.h"
#include "records/field.h"

namespace {

// Gold (unsigned 32-bit) and dollars (float): the balance line and the typed amount.
void show_balance(std::uint32_t) {
  TDPrintf("\n\n                       Gold on hand %ld Gold in bank %ld", static_cast<long>(cur().money),
           static_cast<long>(cur().bank));
}

void show_balance(float) {
  TDPrintf("\n\n                     Money on hand %.2f Money in bank %.2f", static_cast<double>(cur().currency),
           static_cast<double>(cur().citybank));
}

// A typed gold amount; true when `balance` covers it (a negative one never fits).
bool typed_amount(std::uint32_t balance, std::uint32_t& amount) {
  const std::int32_t typed = get_long();
  amount = static_cast<std::uint32_t>(typed);
  return can_pay(balance, typed);
}

// A typed dollar amount; true when it is neither negative nor more than `balance`.
bool typed_amount(float balance, float& amount) {
  amount = get_float();
  return amount >= 0 && amount <= balance;
}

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
};

// Asks until the typed amount fits the balance it comes from.
template <class T>
T amount_to_move(const Move<T>& move) {
  for (;;) {
    show_balance(T{});
    putscol(move.ask, 1, 0);
    T amount{};
    if (typed_amount(cur().*move.from, amount)) return amount;
    putscol(move.too_much, 1, 0);
  }
}

// A: all of the balance; J: an amount asked for; any other key: nothing.
template <class T>
void move_money(const Move<T>& move) {
  putscol(move.question, 1, 0);
  putscol("~&(~!A~&)~2ll", 2, 0);
  putscol("~&(~!J~&)~2ust some", 2, 0);
  if (move.selection_prompt) putscol("~&Enter ~2selection ? >", 2, 0);
  const int key = get_key_upper();
  T amount{};
  if (key == 'A') amount = cur().*move.from;
  else if (key == 'J') amount = amount_to_move(move);
  else return;
  cur().*move.from -= amount;
  cur().*move.to += amount;
}

const Move<std::uint32_t> kGoldDeposit = {&user_base::money, &user_base::bank,
                                          "~&How much gold do you want to deposit? ", true,
                                          "~&Enter amount to deposit ->",
                                          "~&You don't have that much gold on you to deposit."};
const Move<std::uint32_t> kGoldWithdrawal = {&user_base::bank, &user_base::money,
                                             "~&How much gold do you want to withdraw?", false,
                                             "~&Enter amount to withdraw? ->",
                                             "~&You don't have that much gold in the bank to withdraw."};
const Move<float> kMoneyDeposit = {&user_base::currency, &user_base::citybank,
                                   "~&How much money do you want to deposit", false,
                                   "~&Enter amount to deposit ->",
                                   "~&You don't have that much money on you to deposit."};
const Move<float> kMoneyWithdrawal = {&user_base::citybank, &user_base::currency,
                                      "~&How much money do you want to withdraw?", false,
                                      "~&Enter amount to withdraw ->",
                                      "~&You don't have that much money in the bank to withdraw."};

void show_village_bank() {
  TDClrScr();
  TDPuts("\n\n                           Village Bank and Trust");
  TDPrintf("\n%s", kStarRule);
  show_balance(std::uint32_t{});
  putscol("~&(~!D~&)~2eposit gold", 6, 0);
  putscol("~&(~!W~&)~2ithdraw gold", 1, 0);
  putscol("~&(~!S~&)~2end gold to other players", 1, 0);
  putscol("~&(~!R~&)~2eturn to village square", 1, 0);
  putscol("~&Enter ~2selection ? >", 9, 0);
}

void show_city_bank() {
  TDClrScr();
  TDPuts(cur().place_in == 1 ? "\n\n                           New York Bank and Trust"
                             : "\n\n                      New York Bank and Trust branch Bank");
  TDPrintf("\n%s", kStarRule);
  show_balance(float{});
  putscol("~&(~!D~&)~2eposit money", 6, 0);
  putscol("~&(~!W~&)~2ithdraw money", 1, 0);
  putscol("~&(~!S~&)~2end money to other players", 1, 0);
  putscol("~&(~!R~&)~2eturn", 1, 0);
  putscol("~&Enter ~2selection ? >", 9, 0);
}

bool is_negative(std::uint32_t typed) { return static_cast<std::int32_t>(typed) < 0; }
bool is_negative(float typed) { return typed < 0; }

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

}  // namespace

void send_gold() {
  const int receiver = choose_player("\n\nEnter number of the player you want to send gold to ", " is this right y/n ->");
  if (receiver < 0) return;
  const std::uint32_t amount = amount_to_send(&user_base::bank, "You don't have that much in the bank.");
  if (amount == 0) return;  // nothing moved, no notice
  // Each record is taken anew for its change: with expanded memory, reaching one player
  // record ends the reference to the other.
  user_rec(receiver).bank += amount;
  user_rec(g.cur_user).bank -= amount;
  send_message(static_cast<long>(amount), receiver);
}

void send_money() {
  const int receiver =
      choose_player("\n\nEnter number of the player you want to send money to : ", " is this right? y/n ->");
  if (receiver < 0) return;
  const float amount = amount_to_send(&user_base::citybank, "\nYou don't have that much in the bank.");
  user_rec(receiver).currency += amount;
  user_rec(g.cur_user).citybank -= amount;
  send_money_message(amount, receiver);
}

void send_money_message(float code, int account) {
  const std::string sender = alias_of(g.cur_user) + "~=";
  char dollars[64];
  std::snprintf(dollars, sizeof dollars, "%.2f", static_cast<double>(code));
  append_mail(mail_message(alias_of(account), sender, sender + " Sent you $" + dollars + " \n"));
  TDPuts("\n");
}

void bank_() {
  run_menu(show_village_bank, {
                                  {'D', [] { move_money(kGoldDeposit); }},
                                  {'R', nullptr, true},
                                  {'S', send_gold},
                                  {'W', [] { move_money(kGoldWithdrawal); }},
                              });
}

void cty_bank() {
  run_menu(show_city_bank, {
                               {'D', [] { move_money(kMoneyDeposit); }},
                               {'R', nullptr, true},
                               {'S', send_money},
                               {'W', [] { move_money(kMoneyWithdrawal); }},
                           });
}
