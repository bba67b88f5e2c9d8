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
enum class FightPlace { airport = 1, motel_room = 2, village = 3 };

// The side that won a fight: the attacker (the caller) or his victim, who fought back.
enum class Winner { attacker, victim };

// A player's pronouns: he/him/his for the gender "~*M", she/her/her for any other.
struct Pronouns {
  std::string he, him, his;
};
Pronouns pronouns_of(const user_base& u);

// The name of the weapon a player uses (the weapon shop's table).
std::string weapon_name_of(const user_base& u);

// Looks around for sleepers to attack at `place`: the airport of the caller's city or the
// village. Offers each sleeper at that place in record order. Always 0.
int look_for_fight(FightPlace place);

// The fight against record `recnum` at `place`. `his` and `him` are the
// victim's pronouns, `wep` his weapon's name. `him` is the fight's own buffer: the notice
// may overwrite it. Returns 0 after a kill or a retreat; the attacker's death ends the
// program.
int user_fight(int recnum, const std::string& his, std::string him, const std::string& wep,
               FightPlace place);

// The slot (1 to 4) of the quest item that changes hands, or 0: the loser's first held
// slot whose quest step the taker has not yet done. The attacker is the caller, the victim
// record `account`; the winner takes from the other.
int get_item(int account, Winner winner);
// The same rule on two records.
int item_to_take(const user_base& loser, const user_base& taker);

// What the attacker reads when the victim's notice cannot be written.
inline constexpr const char* kNoticeNotSent = "\nThe notice of this fight could not be mailed.";

// Appends the mail notice of a fight to victim `account`: where it was and who won, the
// gold and experience moved, the slot that changed hands (0 for none). When the victim won
// `him` receives the attacker's object pronoun. Returns 1, or 0 when the mail file cannot
// be written: the caller is told in one line, the board's log gets the path, the notice is
// kept for the exit to try again (keep_notice_for_exit), and the fight goes on (its moves
// are already stored).
int send_kill_message(int account, std::int32_t Gold, std::int32_t Exp, FightPlace place,
                      Winner winner, std::string& him, int gotItem);
