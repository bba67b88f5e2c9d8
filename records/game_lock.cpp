/*
 * Takes, labels and drops a lock through the current Env; the FileLock in lock_ is the whole
 * state, and resetting it releases the lock.
 */
#include "records/game_lock.h"

#include <unistd.h>

#include <cerrno>
#include <sstream>

bool GameLock::try_acquire(const std::string& prefix) {
  // An object that already holds a lock reports success without looking at prefix.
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

void GameLock::tell_holder(const std::string& program) {
  if (lock_) lock_->write_note(program + " " + std::to_string(::getpid()) + "\n");
}

bool read_lock_holder(const std::string& prefix, LockHolder& holder) {
  std::string note;
  if (Env::current().read_file(game_lock_path(prefix), note) != 0) return false;
  std::istringstream in(note);
  LockHolder read;
  // Parsed into a local first, so a note that is empty or has no positive pid leaves holder
  // unchanged.
  if (!(in >> read.program >> read.pid) || read.pid <= 0) return false;
  holder = read;
  return true;
}
