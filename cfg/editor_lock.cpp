#include "cfg/editor_lock.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "cfg/screen_areas.h"
#include "cfg/state.h"

namespace cfg {

namespace {

// Who holds the lock of `dir`, as its holder wrote it in the lock file.
std::string held_by(const std::string& dir) {
  constexpr const char* kAfter = " Edit again when it has ended.";
  LockHolder holder;
  if (!read_lock_holder(dir, holder))
    return std::string("Zorv is running in this game directory.") + kAfter;
  const std::string process = " (process " + std::to_string(holder.pid) + ")";
  if (holder.program == "zorv")
    return "Zorv" + process + " is running in this game directory." + kAfter;
  if (holder.program == "zorvcfg")
    return "Another zorvcfg" + process + " is editing this game directory." + kAfter;
  return holder.program + process + " is using this game directory." + kAfter;
}

}  // namespace

bool lock_game_dir(GameLock& lock) {
  const std::string dir(field_text(state.conf.zorv_path));
  if (lock.try_acquire(dir)) {
    lock.tell_holder("zorvcfg");
    return true;
  }
  const int error = errno;
  // The lock file opened and only the lock itself was refused: zorv or an editor holds it.
  const std::string path = game_lock_path(dir);
  if (error == EWOULDBLOCK) {
    notice("\n\n" + held_by(dir));
  } else {
    // A lock file that is not there could not be created: there is none to open.
    const int why = Env::current().exists(path) ? error : ENOENT;
    notice("\n\nThe lock file " + path + " cannot be made: " + std::strerror(why));
  }
  return false;
}

}  // namespace cfg
