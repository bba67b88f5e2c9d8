/*
 * Runs a menu that moves the caller's dollars between his pocket and his city bank, or out of his
 * city bank into another player's pocket. Deposits and withdrawals are described by two Move
 * values and carried out by bank_counter::move_money. Sending has its own path: choose the
 * receiver, ask the amount, move the dollars, then mail him a notice. A lone caller has the
 * records in memory changed directly, while with several at once the move goes through
 * change_players, which judges it again on the table as it stands by then.
 */
#include "game/cities/city_bank.h"

#include <cstdio>
#include <string>

#include "door/door.h"
#include "game/board/mail.h"
#include "game/core/bank_counter.h"
#include "game/core/colour_text.h"
#include "game/core/menu.h"
#include "game/core/place.h"
#include "game/core/player_chooser.h"
#include "game/core/players.h"
#include "game/core/state.h"
#include "game/world/node_place.h"
#include "game/world/world.h"
#include "records/field.h"

namespace {

using bank_counter::Move;
using bank_counter::told_transfer;
using bank_counter::Transfer;

// The first member is drawn from and the second paid into, so the withdrawal below is the same
// move with the two swapped.
const Move<float> kMoneyDeposit = {&user_base::currency,
                                   &user_base::citybank,
                                   "~&How much money do you want to deposit",
                                   false,
                                   "~&Enter amount to deposit ->",
                                   "~&You don't have that much money on you to deposit."};
const Move<float> kMoneyWithdrawal = {&user_base::citybank,
                                      &user_base::currency,
                                      "~&How much money do you want to withdraw?",
                                      false,
                                      "~&Enter amount to withdraw ->",
                                      "~&You don't have that much money in the bank to withdraw."};

const std::initializer_list<MenuRow> kCityBankMenu = {
    {'D', {"~2eposit money", 6}, [] { bank_counter::move_money(kMoneyDeposit); }},
    {'W', {"~2ithdraw money"}, [] { bank_counter::move_money(kMoneyWithdrawal); }},
    {'S', {"~2end money to other players"}, send_money},
    {'R', {"~2eturn"}, nullptr, true},
};

void show_city_bank() {
  set_node_place_in_city("at the bank");
  TDClrScr();
  TDPuts(place_of(cur()) == Place::new_york
             ? "\n\n                           New York Bank and Trust"
             : "\n\n                      New York Bank and Trust branch Bank");
  TDPrintf("\n%s", kStarRule);
  bank_counter::show_balance(float{});
  draw_rows(kCityBankMenu);
  draw_prompt(9);
}

// What a transfer between nodes came to.
// The transfer as one change of the player file: the receiver found by his board name,
// the sender's city bank as the file holds it now, both records changed together or
// neither. Money sent to oneself moves from his city bank to his pocket, as it always has.
Transfer transfer_money(const std::string& receiver, float amount) {
  Transfer outcome = Transfer::moved;
  const ChangeResult result = change_players("a city bank transfer", [&](PlayerTable& t, int own) {
    const int to = t.find(receiver);
    if (to < 0) {
      outcome = Transfer::gone;
      return false;
    }
    // The amount was accepted against the balance seen at the prompt, and another node may have
    // changed the file since, so it is compared again here. Sending 700 from 5000 leaves 4300 and
    // takes a receiver with 50 to 750.
    if (t.players[static_cast<size_t>(own)].citybank < amount) {
      outcome = Transfer::short_of_money;
      return false;
    }
    t.players[static_cast<size_t>(to)].currency += amount;
    t.players[static_cast<size_t>(own)].citybank -= amount;
    return true;
  });
  // A refusal inside the change also comes back as done, so outcome is what separates moved from
  // gone and short_of_money; any other result means busy.
  return result == ChangeResult::done ? outcome : Transfer::busy;
}

}  // namespace

void send_money() {
  const int receiver = choose_player("\n\nEnter number of the player you want to send money to : ",
                                     " is this right? y/n ->");
  if (receiver < 0) return;
  const float amount =
      bank_counter::amount_to_send(&user_base::citybank, "\nYou don't have that much in the bank.");
  if (several_at_once()) {
    // The receiver kept by name across the key waits, found again in the change.
    const std::string name(field_text(user_rec(receiver).name));
    // The index chosen earlier may no longer fit the table, hence the second lookup. When the
    // receiver is gone no notice is mailed.
    if (told_transfer(transfer_money(name, amount))) send_money_message(amount, find_player(name));
    return;
  }
  user_rec(receiver).currency += amount;
  user_rec(g.cur_user).citybank -= amount;
  send_money_message(amount, receiver);
}

void send_money_message(float code, int account) {
  const std::string sender = alias_of(g.cur_user) + "~=";
  // The largest float prints as 39 digits, a point and two decimals, so 64 bytes hold it with sign
  // and terminator.
  char dollars[64];
  std::snprintf(dollars, sizeof dollars, "%.2f", static_cast<double>(code));
  append_mail(mail_message(alias_of(account), sender, sender + " Sent you $" + dollars + " \n"));
  TDPuts("\n");
}

void cty_bank() { run_menu(show_city_bank, kCityBankMenu); }
