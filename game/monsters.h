// The monsters of the caller's level, from the level file level_NN.dat.
#pragma once

#include <string>

// The file name of a level's monsters: "level_03.dat", "level_12.dat".
std::string level_file_name(int level);

// Reads the monsters of level g.level_ into g.mon (at most its 13 slots) and sets
// g.mon_cnt to the number of whole records. A missing file: "cannot open %s" to the
// caller, ten seconds, exit code 1.
void openmon();
