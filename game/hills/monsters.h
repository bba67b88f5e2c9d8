// The monsters of the caller's level, from the level file level_NN.dat.
#pragma once

// Reads the monsters of level g.level_ into g.mon (at most its 13 slots) and sets
// g.mon_cnt to the number of whole records. A missing file: "cannot open %s" to the
// caller, ten seconds, exit code 1.
void openmon();
