// The numbered files of a family (item_01.dat, item_02.dat, ... and kingb_01.txt, ...)
// and the story set the caller plays: the story-line records of his knighthoods.
#pragma once

#include <string>

// The path of member `won` of family `pre` ("item_" files end in .dat, others in .txt)
// in the game directory, into `filename`. With c files in the family, a `won` above c
// wraps round: won mod c, or c when that is 0. Returns 1, `filename` untouched, when no
// file of the family exists; else 0. Names are matched without regard to case.
int find_file(std::string& filename, int won, const std::string& pre);

// Loads the story set for the caller's games_won + 1 into the story-line table (et1 or
// g.game) and sets g.item_size; an incomplete last record is left out. Without a story
// set at all, when the chosen file cannot be read, or when a record of it has a price
// below zero: a note on the local console naming it, exit code 1.
int open_game();
