// The game lock for the player and monster editors: while zorv is running in the game
// directory it holds the lock, and the editors must not read or rewrite its files. The
// holder writes its name and process id into the lock file, so the refused one can say
// who it is (zorv, or another zorvcfg with an editor open).
#pragma once

#include "records/game_lock.h"

namespace cfg {

// Takes `lock` on the game directory of state.conf. When it cannot, says why in the
// prompt area (zorv or another zorvcfg holds it, named with its process id, or the lock
// file cannot be made), waits for a key and returns false.
bool lock_game_dir(GameLock& lock);

}  // namespace cfg
