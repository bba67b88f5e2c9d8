/*
 * Runs one read-change-rewrite of a file under the game lock of its directory. The lock is taken
 * before the read and its local holder lives until the rewrite is over, so the bytes being edited
 * cannot go stale through another holder of that lock.
 */
#include "records/update_file.h"

#include <cerrno>
#include <cstring>

#include "records/game_lock.h"
#include "records/install_files.h"
#include "records/record_file.h"

namespace {

bool fail(std::string* err, const std::string& why) {
  if (err) *err = why;
  return false;
}

}  // namespace

bool update_file(const std::string& path, const std::function<bool(std::string& bytes)>& change,
                 std::string* err, int lock_wait_ms) {
  const std::string dir = path_prefix(path);
  GameLock lock;
  if (!lock.acquire_within(dir, lock_wait_ms)) {
    if (errno == EWOULDBLOCK)
      return fail(err, "the game lock " + game_lock_path(dir) + " was not free within " +
                           std::to_string(lock_wait_ms) + " ms");
    return fail(err,
                "cannot open the game lock " + game_lock_path(dir) + ": " + std::strerror(errno));
  }
  std::string bytes, why;
  // A missing file is not a failure: the change then starts from empty bytes and the rewrite
  // creates the file.
  if (read_file(path, bytes, &why) == FileRead::kFailed) return fail(err, why);
  if (!change(bytes)) return true;
  return write_file_atomic(path, bytes, err);
}
