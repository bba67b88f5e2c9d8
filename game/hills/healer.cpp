/*
 * Sells hit points and a magic cloak for gold. heal_a lowers surplus hit points, shows the offer
 * and hands one key to the menu, whose rows call heal_some or heal_all. Both leave the arithmetic
 * to heal_points and then change hit points and gold through pay_for. The cloak sale stands apart
 * and charges the caller's record itself.
 */
#include "game/hills/healer.h"

#include "door/door.h"
#include "game/core/colour_text.h"
#include "game/core/colours.h"
#include "game/core/gold.h"
#include "game/core/menu.h"
#include "game/core/pause.h"
#include "game/core/shared_io.h"
#include "game/core/state.h"

Healing heal_points(std::int32_t requested, std::int32_t missing, std::uint32_t money) {
  Healing h;
  // The product is taken in 64 bits, so a large request cannot overflow before it is compared with
  // the gold.
  h.gold_short = requested < 0 || static_cast<std::int64_t>(requested) * kHealPrice > money;
  h.amount = h.gold_short ? static_cast<std::int32_t>(money / kHealPrice) : requested;
  // With 50 asked, 10 missing and 1000 gold, amount stays 50 while points becomes 10; heal_some
  // needs both to choose its message.
  h.points = h.amount > missing ? missing : h.amount;
  // Hit points above full make `missing` negative; without this floor pay_for would take points
  // away and add gold.
  if (h.points < 0) h.points = 0;
  return h;
}

namespace {

void tell_gold_short(const Healing& h) {
  if (!h.gold_short) return;
  set_colour(kCyan);
  TDPrintf("\n\nYou only have enough gold to heal %ld hit points", static_cast<long>(h.amount));
  set_colour(kGreen);
}

void pay_for(std::int32_t points) {
  user_base& u = cur();
  u.hitpt = static_cast<int16_t>(u.hitpt + points);
  // The points never cost more than the gold held, so the unsigned subtraction cannot wrap.
  u.money -= static_cast<std::uint32_t>(points) * kHealPrice;
}

std::int32_t missing_points() { return g.user_hp - cur().hitpt; }

void heal_all() {
  const Healing h = heal_points(missing_points(), missing_points(), cur().money);
  tell_gold_short(h);
  pay_for(h.points);
  TDPrintf("\n\n%ld hit point healed.", static_cast<long>(h.points));
  TDGetch();
}

void heal_some() {
  putscol("Enter amount of hit points to heal ->", 2, 0);
  const std::int32_t requested = get_int(4);
  const std::int32_t missing = missing_points();
  const Healing h = heal_points(requested, missing, cur().money);
  tell_gold_short(h);
  // The gold covers amount, so it also covers the smaller `missing`.
  if (h.amount > missing) {
    TDPrintf("\n\nYou can only heal %ld  \n\n%ld hit point healed.", static_cast<long>(missing),
             static_cast<long>(missing));
    pay_for(missing);
    TDGetch();
    return;
  }
  TDPrintf("\n\n%ld hit point healed.", static_cast<long>(h.points));
  pay_for(h.points);
  press_any_key(2);
}

const std::initializer_list<MenuRow> kHealerMenu = {
    {'S', {"~2ome", 2}, heal_some},
    {'H', {"~2eal all"}, heal_all},
};

void show_offer() {
  TDClrScr();
  putscol("~& It will cost you ", 5, 0);
  TDPrintf("%d ", kHealPrice);
  putscol("~&pieces of gold to heal 1 point.", 0, 0);
  draw_rows(kHealerMenu);
  draw_prompt(11);
}

}  // namespace

int heal_a() {
  // Must come before the offer, so that missing_points is not negative.
  if (cur().hitpt > g.user_hp) cur().hitpt = static_cast<int16_t>(g.user_hp);
  show_offer();
  menu_key(kHealerMenu, get_key_upper());
  return 0;
}

int magic_cloak() {
  const std::uint32_t price = static_cast<std::uint32_t>(cur().level) * 500;
  TDClrScr();
  TDPrintf(
      "\n\nYou come across a magician. The magician tells you he will sell you a magic\ncloak that "
      "will make you invisible when you go to sleep in your motel room.");
  TDPrintf("\n\nThe price is just %ld gold pieces. Do you want the cloak? Y/[N] ->",
           static_cast<long>(price));
  // Any key but Y declines, as the [N] in the prompt promises.
  if (get_key_upper() != 'Y') return 0;
  set_colour(kYellow);
  if (can_pay(cur().money, price)) {
    TDPrintf("\n\n\"Good,\" says the magician,\"you bought you a magic cloak.\"");
    set_colour(kGreen);
    cur().money -= price;
    cur().cloak = 1;
    TDGetch();
    return 0;
  }
  TDPrintf("\n\nYou don't have enough gold to buy the magic cloak");
  set_colour(kGreen);
  press_any_key(2);
  return 0;
}
