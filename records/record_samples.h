// Sample records for tests and benchmarks: a configuration for a game directory and a
// player as registration makes him. Not part of the programs.
#pragma once

#include <string>
#include <vector>

#include "records/records.h"

// A configuration for the game directory `dir` (ending with '/'): 20 players, 15 fights,
// 500 gold to start, 15 days away, bulletins bull.ans and bull.txt in `dir`, and the
// armor and weapon names "armor N" and "weapon N".
config sample_config(const std::string& dir);

// A level-1 player of index `index` with the defaults of a new registration.
user_base sample_player(const std::string& name, const std::string& alias, int index);

// `count` monsters of `level` named after both: "m3.0", "<kind> 3.0" and "claw 3.0",
// article "a", hit points 10 x level, strength and defence the level.
std::vector<monster> sample_monsters(int level, int count, const std::string& kind);
