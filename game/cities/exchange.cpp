/*
 * Turns the caller's gold into dollars at 100 to the piece, within an allowance of 50 pieces per
 * level. cur_ex turns him away when nothing is left of it; otherwise it asks for a number, has it
 * cut to what he may and can exchange, and books it on his record. The pieces booked there reduce
 * the allowance at his next visit. game_talk is separate and only adds a line to the talk wall.
 */
#include "game/cities/exchange.h"

#include <cstdint>

#include "door/door.h"
#include "game/board/talk_wall.h"
#include "game/core/pause.h"
#include "game/core/shared_io.h"
#include "game/core/state.h"

// Level 3 with 100 pieces already exchanged leaves 150 - 100 = 50. The result is negative once
// more than the limit has been exchanged, so cur_ex tests for 0 or less.
long exchange_allowance_left(const user_base& u) {
  const auto limit = static_cast<std::int16_t>(u.level * 50);
  return static_cast<long>(limit) - u.exchange;
}

namespace {

constexpr float kDollarsPerGold = 100.0f;

long allowance_left() { return exchange_allowance_left(cur()); }

// The pieces asked for, cut to the allowance and to the gold on hand; nothing for 0 or
// less (a negative amount would give gold for dollars and pass the allowance).
long pieces_to_exchange(long asked) {
  // The allowance is applied before the gold on hand, so one request can bring both messages and
  // ends at the smaller limit.
  long k = asked > 0 ? asked : 0;
  const long left = allowance_left();
  if (k > left) {
    TDPrintf("\n\nYou can only exchange %ld pieces of gold.\n", left);
    k = left;
  }
  const long money = static_cast<long>(cur().money);
  if (k > money) {
    k = money;
    TDPrintf("\nYou only have %ld gold pieces!\n", money);
  }
  return k;
}

}  // namespace

int cur_ex() {
  TDClrScr();
  TDPrintf("\nThe cab driver drops you off at the currency exchange.");
  if (allowance_left() <= 0) {
    TDPrintf("\nYou already exchanged the maximum amount of gold today.");
    press_any_key(2);
    return 0;
  }
  TDPrintf(
      "\n\nYou enter the building and go up to the desk and ask the clerk to\n"
      "exchange your gold for currency. The clerk tells you he will give\n"
      "you $100.00 for a gold piece.");
  TDPrintf(
      "\n\nHe asks you \"how many pieces of gold do you want to exchange?\"\n"
      "You can exchange up to %ld gold pieces. ->",
      allowance_left());
  const long k = pieces_to_exchange(get_int(5));
  const float amount = static_cast<float>(k) * kDollarsPerGold;
  TDPrintf("\nThe clerk says, \"You want to exchange %d pieces of gold.\nThat will be $%.2f.\"",
           static_cast<int>(k), static_cast<double>(amount));
  user_base& u = cur();
  u.currency += amount;
  // k is neither negative nor above the gold on hand, so this unsigned subtraction cannot wrap
  // below zero.
  u.money -= static_cast<std::uint32_t>(k);
  u.exchange = static_cast<std::int16_t>(u.exchange + k);
  TDPrintf("\n\n\nYou have $%.2f in your wallet.", static_cast<double>(cur().currency));
  press_any_key(2);
  return 0;
}

int game_talk(const std::string& hname, const std::string& hitem, const std::string& pname) {
  write_talk("~&The " + hname + " says, \"Hey " + pname + " ~&I sure like my new " + hitem +
             ".\"\n");
  return 0;
}
