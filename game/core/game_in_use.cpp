#include "game/core/game_in_use.h"

#include <cerrno>
#include <cstring>

#include "door/door.h"
#include "game/core/fail.h"
#include "game/core/state.h"
#include "game/world/node_start.h"
#include "game/world/world.h"
#include "records/game_lock.h"
#include "records/node_slots.h"
#include "records/record_file.h"

namespace {

GameLock& lock() {
  std::unique_ptr<GameLock>& held = g.resources.lock;
  if (!held) held = std::make_unique<GameLock>();
  return *held;
}

constexpr int kRefusalPauseMs = 3000;

// One copy at a time would hold the lock for its whole visit: beside nodes that play
// several at once (their slots held; they take the lock only between changes) every one
// of their changes would wait for it. The node under the other number turns its caller
// away, as they would.
void refuse_beside_nodes_at_once() {
  const std::vector<NodeNote> on = nodes_on(game_dir());
  if (on.empty()) return;
  lock().release();
  turn_away_beside_other_number(on.front());
}

}  // namespace

void take_game_lock() {
  // Several callers at once: the lock is taken for each change, and the node holds a slot.
  if (several_at_once()) {
    join_the_game();
    return;
  }
  errno = 0;
  if (lock().try_acquire(game_dir())) {
    refuse_beside_nodes_at_once();
    lock().tell_holder("zorv");  // so that an editor refused the lock can say who has it
    // A copy killed in the middle of a rewrite left its temporary file behind.
    remove_stale_temporaries(game_dir());
    return;
  }
  if (errno != EWOULDBLOCK) {
    // A read-only game directory, a lock file the door may not open: the sysop must
    // learn of it from the board's log, and the caller why he is back at once.
    const std::string why = std::strerror(errno);
    fatal_startup_error("\376 ERROR: cannot open the game lock " + game_path("zorv.lck") + ": " +
                        why + "!\a\a\n");
  }
  TDPrintf("\n\nZorv is being played on another node right now.");
  TDPrintf("\nPlease come back in a few minutes.\n");
  TDDelay(kRefusalPauseMs);
  end_program(0);
}

void release_game_lock() { lock().release(); }

bool game_lock_held() { return lock().held(); }
