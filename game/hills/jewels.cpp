/*
 * Names the treasure of each level and plays the scene in which the keeper buys it back.
 * jewel_keeper works out the offer, has sells repeat the speech until Y or N, and checks the purse
 * before it changes anything. A refusal or a purse without room leaves the record as it was.
 */
#include "game/hills/jewels.h"

#include "door/door.h"
#include "game/core/colours.h"
#include "game/core/gold.h"
#include "game/core/pause.h"
#include "game/core/shared_io.h"
#include "game/core/state.h"
#include "game/village/shops.h"

// One price scale serves both kinds: weapon 3 and armor 5 compare price_of(4) with price_of(6).
long keeper_offer(const user_base& u) {
  const long w = price_of(u.weapon + 1), a = price_of(u.armor + 1);
  return w > a ? w : a;
}

namespace {

const char* const kTreasures[12] = {"Sapphire", "Aquamarine", "Ruby",   "Emerald",
                                    "Amethyst", "Onyx",       "Garnet", "Opal",
                                    "Topaz",    "Diamond",    "Spinet", "Vaelbrand"};

// The keeper's speech until the caller answers Y or N; true for Y.
bool sells(const std::string& jewel, long offer) {
  for (;;) {
    TDClrScr();
    TDPrintf(
        "\nYou run into the Keeper of the Jewels. He says, \"I have been looking all over\nfor you.\"");
    TDPrintf(
        "\n\n\"Why,\" you ask, \"have I done anything wrong? I have gotten my %s\nfair and square.\"",
        jewel.c_str());
    TDPrintf(
        "\n\n\"No,\" he says, \"you haven't done anything wrong. My problem is with the king.\n"
        "You see I have to pay much more then I am offering you to the king to get\n"
        " the %s back so I can put it in its proper place.\"",
        jewel.c_str());
    set_colour(kCyan);
    TDPrintf(
        "\n\n\"So, I would like to buy the %s you have here and now for %ld gold \n\n"
        "pieces. Is it a deal?\" [Y/N] ->",
        jewel.c_str(), offer);
    set_colour(kGreen);
    const int key = get_key_upper();
    if (key == 'Y') return true;
    if (key == 'N') return false;
  }
}

}  // namespace

int new_jewel(std::string& jew, int lev) {
  // Level 3 gives kTreasures[2], the Ruby; the range test keeps the index inside the table.
  if (lev >= 1 && lev <= 12) jew = kTreasures[lev - 1];
  return 0;
}

int jewel_keeper() {
  const long offer = keeper_offer(cur());
  std::string jewel;
  new_jewel(jewel, cur().level);
  if (!sells(jewel, offer)) return 0;
  user_base& u = cur();
  // Must come before the changes below, or a player without room would lose the jewel unpaid.
  if (!has_room_for(u.money, static_cast<std::uint32_t>(offer))) {
    TDPrintf("\n\n\"You can't carry that much more gold,\" Says the Jewel Keeper. \"Keep the %s.\"",
             jewel.c_str());
    press_any_key(2);
    return 0;
  }
  add_gold(u.money, static_cast<std::uint32_t>(offer));
  u.jewel = 0;
  // jewel derives the next step from these flags, so the caves start again with the first person.
  u.seen_2 = u.seen_3 = u.seen_4 = u.seen_5 = 0;
  TDPrintf("\n\n\"Good\" Says the Jewel Keeper. \"Here is %ld for the %s.\"", offer, jewel.c_str());
  press_any_key(2);
  return 0;
}
