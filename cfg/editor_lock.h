// The game lock for the player and monster editors: while zorv is running in the game
// directory it holds the lock, and the editors must not read or rewrite its files. The
// holder writes its name and process id into the lock file, so the refused one can say
// who it is (zorv, or another zorvcfg with an editor open).
//
// Where several callers play at once a node holds the lock only for a moment at a time;
// what shows that it plays is its slot in the node registry. The editors open only while
// no slot is held, and keep the lock while open, so no node starts meanwhile.
#pragma once

#include "records/game_lock.h"

namespace cfg {

// Takes `lock` on the game directory of state.conf. When it cannot, or when nodes are
// playing there (their slots held), says why in the prompt area (zorv or another zorvcfg
// holds it, named with its process id; the callers on, with their nodes and places; or the
// lock file cannot be made), gives the lock back, waits for a key and returns false.
bool lock_game_dir(GameLock& lock);

}  // namespace cfg
