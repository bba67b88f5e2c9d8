// The castle: the king, who raises a player one level for each level's jewel once he has
// the experience, and at level 12 knights him for the Vaelbrand and starts him again at
// level 1 with a higher title; the king's ball for a new knight; the knights' contest.
#pragma once

#include <string>

#include "records/records.h"

// The castle menu: (C)ontest rules for knights, (G)o see the king, (T)raining, (R)eturn.
void castle();
// One audience with the king: his first speech, a level raised, a knighthood, or the
// reason why not; then the caller's status screen. Always 0.
int king();
// The experience the king asks for on level `num`: 2000 for level 1, 500 x num x
// (3 num + 1) above, 0 for num <= 0.
long needed_exper(int num);
// What the king's raise does to the record of a player who handed in his level's jewel
// with the experience: one level up, 500 x the new level in gold, 1000 x the old level
// in experience, full hit points, the level's quest steps and items 1 to 4 cleared, and a
// new day's allowance at the currency exchange.
void raise_record(user_base& u);
// The training grounds (not open yet). Always 0.
int train();
// The king's ball for the new knight `knight_name`: the ball text of his knighthoods with
// his name where the text holds the knight mark. Always 0.
int kingsball(const std::string& knight_name);
// The six screens of the knights' contest announcement. Always 0.
int contest();
// The advice to open a capture file, then the contest screens. Always 0.
int precontest();

// The title of a new knight who had `games_won` knighthoods before this one.
const char* knight_title(int games_won);
