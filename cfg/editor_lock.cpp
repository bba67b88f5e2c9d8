#include "cfg/editor_lock.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "cfg/screen_areas.h"
#include "cfg/state.h"

namespace cfg {

bool lock_game_dir(GameLock& lock) {
  const std::string dir(field_text(state.conf.zorv_path));
  if (lock.try_acquire(dir)) return true;
  const int error = errno;
  // The lock file opened and only the lock itself was refused: zorv holds it.
  const std::string path = game_lock_path(dir);
  if (error == EWOULDBLOCK) {
    notice("\n\nZorv is running in this game directory. Edit again when it has ended.");
  } else {
    // A lock file that is not there could not be created: there is none to open.
    const int why = Env::current().exists(path) ? error : ENOENT;
    notice("\n\nThe lock file " + path + " cannot be made: " + std::strerror(why));
  }
  return false;
}

}  // namespace cfg
