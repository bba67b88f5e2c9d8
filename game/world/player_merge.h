// Two copies of one player record made one: what a node changed since it last read the
// record, put onto what the file holds now.
//
// Several nodes may change one record while its player plays: his own node changes
// everything, another node's transfer adds to his bank, the day's roll-over pays his
// interest. Each writes only what it changed, so nothing another node did is lost:
// - the four amounts of money (gold carried, the village bank, dollars carried, the city
//   bank) are changes: the file's amount plus what this node added or took since;
// - every other field is this node's value where this node changed it, else the file's.
#pragma once

#include "records/records.h"

// Puts onto `file` (the record as the file holds it now) what changed from `base` (the
// record as this node last read or wrote it) to `mine` (its copy now). Gold stays within
// 0 and the most a field holds.
void merge_player(user_base& file, const user_base& base, const user_base& mine);
