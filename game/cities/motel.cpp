/*
 * Runs a motel desk where the caller rents a room or pays to see who sleeps in the others and
 * attack one of them. motel loops over the desk menu; get_room marks the room on the caller's
 * record and ends the program, while ask_register takes the price and repeats see_register until
 * it returns 1 or the caller declines. A room is held only by the hotel number in a player's
 * record together with his city, so finding its guest is a search through the records. When
 * several callers play at once, the records are refreshed before these searches.
 */
#include "game/cities/motel.h"

#include "door/door.h"
#include "game/core/colour_text.h"
#include "game/core/colours.h"
#include "game/core/menu.h"
#include "game/core/pause.h"
#include "game/core/place.h"
#include "game/core/player_status.h"
#include "game/core/shared_io.h"
#include "game/core/state.h"
#include "game/fights/player_fight.h"
#include "game/world/awake.h"
#include "game/world/world.h"
#include "records/field.h"

namespace {

constexpr int kRooms = 200;

bool is_room(int rn) { return rn >= 1 && rn <= kRooms; }

void show_desk(std::initializer_list<MenuRow> rows) {
  TDClrScr();
  putscol("You walk across the street to the motel and walk up to the desk.", 2, 0);
  putscol("The desk clerk asks if he can help you?", 1, 0);
  draw_rows(rows);
  draw_prompt(6);
}

// Lists the sleepers of this city's motel whom the clerk shows; returns how many.
// While several callers play at once the register is read afresh, and a guest who is on
// a node now is out of his room: the clerk does not show him.
int list_register() {
  const bool at_once = several_at_once();
  if (at_once) refresh_players();
  // Read once ahead of the loop, so the whole list is judged by the same picture of who is on.
  const NodesOn on = at_once ? read_nodes_on() : NodesOn{};
  int listed = 0;
  for (int i = 0; i < g.user_cnt; ++i) {
    const user_base u = user_rec(i);
    const user_base me = cur();
    // Left out are players without a room, in another city, not alive or cloaked, and the caller
    // himself. They are not counted either, and a count of 0 gets the caller his price back.
    if (u.hotel == 0 || place_of(u) != place_of(me) || status_of(u) != PlayerStatus::alive ||
        u.cloak != 0 || u.user_num == me.user_num)
      continue;
    if (on.awake(std::string(field_text(u.name)))) continue;
    putscol(alias_of(u), 1, 0);
    TDPrintf(" room number %d uses a %s.", u.hotel, weapon_name_of(u).c_str());
    ++listed;
  }
  return listed;
}

// The caller opens the door of room `rn` where player `i` sleeps; 1 when he attacked.
int open_room(int rn, int i) {
  const user_base victim = user_rec(i);
  const std::string N = alias_of(victim);
  const Pronouns p = pronouns_of(victim);
  const std::string wep = weapon_name_of(victim);
  TDPrintf("\nYou walk up to room %d and unlock the door.\nYou see ", rn);
  putscol(N, 0, 0);
  TDPrintf(" laying in the bed\nwith %s %s laying beside %s.", p.his.c_str(), wep.c_str(),
           p.him.c_str());
  TDPrintf("\n\nAre you sure you want to attack ");
  putscol(N, 0, 0);
  TDPrintf(". [Y/N] ->");
  // Any key but Y backs out with 0, which brings the offer of another look at the register rather
  // than ending the visit.
  if (get_key_upper() != 'Y') return 0;
  user_fight(i, p.his, p.him, wep, FightPlace::motel_room);
  return 1;
}

// A: the register, after the price is agreed and paid. False when the caller is sent
// out of the motel (no fights left today).
bool ask_register(float price) {
  TDClrScr();
  // A caller without fights left is turned away before he pays; false makes motel return.
  if (cur().user_fights == 0) {
    putscol("~!You change your mine. You already fought 2 fights. You will wait till tomorow.", 2,
            0);
    TDPrintf("\n\n");
    press_any_key(2);
    return false;
  }
  TDPrintf(
      "\n\nThe desk clerk says, \"It will cost you %.2f to see the register.\n"
      "I will let you use the key to the room you want.\"",
      static_cast<double>(price));
  putscol("\"~3Is it a deal?\"~= [Y/N] -> ", 2, 0);
  if (get_key_upper() != 'Y') return true;
  if (cur().currency < price) {
    putscol("~&You don't have enough money", 2, 0);
    press_any_key(2);
    return true;
  }
  // Paid before the first look. Further looks in the loop cost nothing, and see_register itself
  // gives the price back when nobody is listed.
  cur().currency -= price;
  while (see_register(price) == 0) {
    TDClrScr();
    TDPrintf(
        "\nThe desk clerk says, \"I see you didn't fight anyone. I won't give your\n"
        "money back but I'll let you look at the register again and give you another\n"
        "key.\n\n Do you want to do this.\" [Y/N] -> ");
    // Only N stops here; any other key looks again.
    if (get_key_upper() == 'N') break;
  }
  return true;
}

}  // namespace

int motel() {
  const float price = static_cast<float>(cur().level) * 300.0f;
  bool sent_out = false;
  const std::initializer_list<MenuRow> rows = {
      {'G', {"~2et a room", 6}, [] { get_room(); }},
      {'A', {"~2sk to see the register"}, [&] { sent_out = !ask_register(price); }},
      {'R', {"~2eturn to the airport"}, {}, true},
  };
  for (;;) {
    show_desk(rows);
    // menu_key runs the chosen row, which may set sent_out, so the flag has to be tested after it;
    // the order of the two operands matters.
    if (menu_key(rows, get_key_upper()) || sent_out) return 0;
  }
}

int get_room() {
  const float price = static_cast<float>(g.level_) * 200.0f;
  TDClrScr();
  TDPrintf("\n\nThe desk clerk says he will rent you a room for $%.2f", static_cast<double>(price));
  putscol("~=Do you want this room ? Y/[N] ->", 1, 0);
  if (get_key_upper() != 'Y') return 0;
  if (cur().currency < price) {
    set_colour(kCyan);
    TDPrintf("\n\nYou don't have enough money. You just have $%.2f",
             static_cast<double>(cur().currency));
    TDGetch();
    set_colour(kGreen);
    return 0;
  }
  putscol("~=The desk clerk says, \"We have 200 rooms. Which one do you want?\"", 2, 0);
  int room = 0;
  for (;;) {
    putscol("~=Select room 1 to 200 ->", 1, 0);
    room = get_int(4);
    if (several_at_once()) refresh_players();  // another node's caller may have just taken it
    const bool taken = check_room(room) != 0;
    if (taken) putscol("~4That room is taken. Please chose another.", 2, 0);
    // A number outside 1 to 200 is asked for again even when no record holds it.
    if (is_room(room) && !taken) break;
  }
  TDPrintf("\nThe desk clerk gives you the key to room %d.", room);
  TDPrintf("\nYou go to your room and return to the %s", td.TDBBSName.c_str());
  user_base& me = cur();
  // The room and the payment must both be on the record before end_program, which does not return.
  me.hotel = static_cast<int16_t>(room);
  me.currency -= price;
  press_any_key(2);
  end_program(0);
}

int see_register(float amt_) {
  TDClrScr();
  TDPrintf("\nThe desk clerk takes your money and shows you the register.");
  // Returning 1 here also ends the loop in ask_register, so the price is given back only once.
  if (list_register() == 0) {
    TDPrintf(
        "\nThe desk clerk looks with you at the register. He says, \"Look there is \n"
        "no one else registered.\" He gives you your money back.");
    cur().currency += amt_;
    press_any_key(2);
    return 1;
  }
  TDPrintf("\n\nThe desk clerk asks you what room number you want the key to? ->");
  const int rn = get_int(4);
  // Only rooms 1 to 200 have keys: room 0 would be whoever sleeps in the city without a
  // room, the caller himself among them.
  if (!is_room(rn)) {
    TDPrintf("\nThe desk clerk says, \"We only have rooms 1 to 200.\"");
    TDGetch();
    return 0;
  }
  // Other nodes may have changed the records while the caller was typing the room number, so they
  // are read afresh before the search.
  if (several_at_once()) refresh_players();
  const int i = room_number(rn, place_of(cur()));
  // A record can still hold the room while its player is on a node, and he must not be attacked as
  // a sleeper.
  if (i >= 0 && i != g.cur_user && several_at_once() &&
      is_awake(std::string(field_text(user_rec(i).name)))) {
    TDPrintf("\nThe desk clerk says, \"That guest is up and about. I can't give you his key.\"");
    TDGetch();
    return 0;
  }
  // The caller's own room counts as empty, so he cannot be sent to fight himself.
  if (i < 0 || i == g.cur_user) {
    TDPrintf("\nYou walk up to room %d and unlock the door but no one is there.", rn);
    TDGetch();
    return 0;
  }
  return open_room(rn, i);
}

int room_number(int rn, Place place) {
  for (int i = 0; i < g.user_cnt; ++i) {
    const user_base& u = user_rec(i);
    if (u.hotel == rn && place_of(u) == place) return i;
  }
  return -1;
}

int check_room(int room_num) { return room_number(room_num, place_of(cur())) >= 0 ? 1 : 0; }
