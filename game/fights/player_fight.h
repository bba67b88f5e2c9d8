// Fights between players: the caller attacks a player who sleeps in the village, on an
// airport bench or in a motel room. The sleeper's side is played from his record; he
// learns what happened from a mail notice and the daily news at his next visit.
//
// A fight works on two records at once. With expanded memory a record reference lasts
// only until another record is reached, so the fight keeps a copy of each player and
// stores both copies back after every change.
#pragma once

#include <cstdint>
#include <string>

#include "records/records.h"

// Where a fight takes place; also selects the news line and the notice.
enum FightPlace { kAtAirport = 1, kInMotelRoom = 2, kInVillage = 3 };

// A player's pronouns: he/him/his for the gender "~*M", she/her/her for any other.
struct Pronouns {
  std::string he, him, his;
};
Pronouns pronouns_of(const user_base& u);

// The name of the weapon a player uses (the weapon shop's table).
std::string weapon_name_of(const user_base& u);

// Looks around for sleepers to attack: `code` 1 at the airport of the caller's city,
// 0 in the village. Offers each sleeper at that place in record order. Always 0.
int look_for_fight(int code);

// The fight against record `recnum` at `code` (FightPlace). `his` and `him` are the
// victim's pronouns, `wep` his weapon's name. `him` is the fight's own buffer: the notice
// may overwrite it. Returns 0 after a kill or a retreat; the attacker's death ends the
// program.
int user_fight(int recnum, const std::string& his, std::string him, const std::string& wep,
               int code);

// The slot (1 to 4) of the quest item that changes hands, or 0: the loser's first held
// slot whose quest step the taker has not yet done. `code` non-zero: the caller won and
// takes from record `account`; 0: record `account` won and takes from the caller.
int get_item(int account, int code);
// The same rule on two records.
int item_to_take(const user_base& loser, const user_base& taker);

// What the attacker reads when the victim's notice cannot be written.
inline constexpr const char* kNoticeNotSent = "\nThe notice of this fight could not be mailed.";

// Appends the mail notice of a fight to victim `account`: `code` 1 to 6 (won or lost, by
// place), the gold and experience moved, the slot that changed hands (0 for none). For
// codes 2, 4 and 6 `him` receives the attacker's object pronoun. Returns 1, or 0 when the
// mail file cannot be written: the caller is told in one line, the board's log gets the
// path, and the fight goes on (its moves are already stored).
int send_kill_message(int account, std::int32_t Gold, std::int32_t Exp, int code, std::string& him,
                      int gotItem);
