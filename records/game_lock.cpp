#include "records/game_lock.h"

#include <cerrno>

bool GameLock::try_acquire(const std::string& prefix) {
  if (lock_) return true;
  int error = 0;
  lock_ = Env::current().try_lock(game_lock_path(prefix), error);
  if (!lock_) errno = error;
  return lock_ != nullptr;
}

bool GameLock::acquire_within(const std::string& prefix, int timeout_ms) {
  if (lock_) return true;
  int error = 0;
  lock_ = Env::current().lock_within(game_lock_path(prefix), timeout_ms, error);
  if (!lock_) errno = error;
  return lock_ != nullptr;
}

void GameLock::release() { lock_.reset(); }
