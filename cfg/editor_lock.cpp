#include "cfg/editor_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "cfg/screen_areas.h"
#include "cfg/state.h"

namespace cfg {

bool lock_game_dir(GameLock& lock) {
  const std::string dir(field_text(state.conf.zorv_path));
  if (lock.try_acquire(dir)) return true;
  // The lock file opens when only the lock itself is taken: zorv holds it.
  const std::string path = dir + "zorv.lck";
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    notice("\n\nZorv is running in this game directory. Edit again when it has ended.");
  } else {
    notice("\n\nThe lock file " + path + " cannot be made: " + std::strerror(errno));
  }
  return false;
}

}  // namespace cfg
