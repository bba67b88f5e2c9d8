#include "game/village/bank.h"

#include <cstdint>

#include "door/door.h"
#include "game/board/mail.h"
#include "game/core/bank_counter.h"
#include "game/core/colour_text.h"
#include "game/core/gold.h"
#include "game/core/menu.h"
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

// What a transfer between nodes came to.
// The transfer as one change of the player file: both balances as the file holds them
// now, the receiver found by his board name (another node may have moved or removed him
// since he was chosen), both records changed together or neither.
Transfer transfer_gold(const std::string& receiver, std::uint32_t amount) {
  Transfer outcome = Transfer::moved;
  const ChangeResult result = change_players("a bank transfer", [&](PlayerTable& t, int own) {
    const int to = t.find(receiver);
    if (to < 0) {
      outcome = Transfer::gone;
      return false;
    }
    if (to == own) return false;  // gold sent to oneself: nothing moves
    user_base& me = t.players[static_cast<size_t>(own)];
    user_base& him = t.players[static_cast<size_t>(to)];
    if (me.bank < amount) {
      outcome = Transfer::short_of_money;
      return false;
    }
    if (!has_room_for(him.bank, amount)) {
      outcome = Transfer::no_room;
      return false;
    }
    add_gold(him.bank, amount);
    me.bank -= amount;
    return true;
  });
  return result == ChangeResult::done ? outcome : Transfer::busy;
}

// Several callers at once: the receiver kept by name across the key waits, the transfer
// made in one change of the file, the notice sent to him where the file has him now.
void send_gold_between_nodes(int chosen) {
  const std::string receiver(field_text(user_rec(chosen).name));
  const std::uint32_t amount = amount_receiver_can_take(chosen);
  if (amount == 0) return;
  if (!told_transfer(transfer_gold(receiver, amount))) return;
  send_message(static_cast<long>(amount), find_player(receiver));
}

}  // namespace

void send_gold() {
  const int receiver = choose_player("\n\nEnter number of the player you want to send gold to ",
                                     " is this right y/n ->");
  if (receiver < 0) return;
  if (several_at_once()) {
    send_gold_between_nodes(receiver);
    return;
  }
  const std::uint32_t amount = amount_receiver_can_take(receiver);
  if (amount == 0) return;  // nothing moved, no notice
  // Each record is taken anew for its change: with expanded memory, reaching one player
  // record ends the reference to the other.
  add_gold(user_rec(receiver).bank, amount);
  user_rec(g.cur_user).bank -= amount;
  send_message(static_cast<long>(amount), receiver);
}

void bank_() { run_menu(show_village_bank, kBankMenu); }
