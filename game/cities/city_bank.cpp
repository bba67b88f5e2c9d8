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
#include "game/core/state.h"
#include "game/world/node_place.h"

namespace {

using bank_counter::Move;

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

}  // namespace

void send_money() {
  const int receiver = choose_player("\n\nEnter number of the player you want to send money to : ",
                                     " is this right? y/n ->");
  if (receiver < 0) return;
  const float amount =
      bank_counter::amount_to_send(&user_base::citybank, "\nYou don't have that much in the bank.");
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

void cty_bank() { run_menu(show_city_bank, kCityBankMenu); }
