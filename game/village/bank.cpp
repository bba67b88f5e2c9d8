#include "game/village/bank.h"

#include <cstdint>

#include "door/door.h"
#include "game/board/mail.h"
#include "game/core/bank_counter.h"
#include "game/core/colour_text.h"
#include "game/core/gold.h"
#include "game/core/menu.h"
#include "game/core/player_chooser.h"
#include "game/core/state.h"
#include "game/world/node_place.h"

namespace {

using bank_counter::Move;

const Move<std::uint32_t> kGoldDeposit = {&user_base::money,
                                          &user_base::bank,
                                          "~&How much gold do you want to deposit? ",
                                          true,
                                          "~&Enter amount to deposit ->",
                                          "~&You don't have that much gold on you to deposit.",
                                          "~&The bank can't hold that much more gold for you."};
const Move<std::uint32_t> kGoldWithdrawal = {
    &user_base::bank,
    &user_base::money,
    "~&How much gold do you want to withdraw?",
    false,
    "~&Enter amount to withdraw? ->",
    "~&You don't have that much gold in the bank to withdraw.",
    "~&You can't carry that much more gold."};

const std::initializer_list<MenuRow> kBankMenu = {
    {'D', {"~2eposit gold", 6}, [] { bank_counter::move_money(kGoldDeposit); }},
    {'W', {"~2ithdraw gold"}, [] { bank_counter::move_money(kGoldWithdrawal); }},
    {'S', {"~2end gold to other players"}, send_gold},
    {'R', {"~2eturn to village square"}, nullptr, true},
};

void show_village_bank() {
  set_node_place("at the village bank");
  TDClrScr();
  TDPuts("\n\n                           Village Bank and Trust");
  TDPrintf("\n%s", kStarRule);
  bank_counter::show_balance(std::uint32_t{});
  draw_rows(kBankMenu);
  draw_prompt(9);
}

// The amount to send, asked again while the receiver's account has no room for it.
std::uint32_t amount_receiver_can_take(int receiver) {
  for (;;) {
    const std::uint32_t amount =
        bank_counter::amount_to_send(&user_base::bank, "You don't have that much in the bank.");
    // Gold sent to oneself leaves the balance as it is.
    if (receiver == g.cur_user || has_room_for(user_rec(receiver).bank, amount)) return amount;
    TDPuts("\nThat player's account can't hold that much more gold.");
    TDGetch();
  }
}

}  // namespace

void send_gold() {
  const int receiver = choose_player("\n\nEnter number of the player you want to send gold to ",
                                     " is this right y/n ->");
  if (receiver < 0) return;
  const std::uint32_t amount = amount_receiver_can_take(receiver);
  if (amount == 0) return;  // nothing moved, no notice
  // Each record is taken anew for its change: with expanded memory, reaching one player
  // record ends the reference to the other.
  add_gold(user_rec(receiver).bank, amount);
  user_rec(g.cur_user).bank -= amount;
  send_message(static_cast<long>(amount), receiver);
}

void bank_() { run_menu(show_village_bank, kBankMenu); }
