// The exclusive lock that lets one copy of the game use the game directory at a time.
//
// It is an flock on the file "zorv.lck" in the game directory (Env::try_lock). The kernel
// releases it when the process ends, so a crash can never leave a stale lock behind.
#pragma once

#include <memory>
#include <string>

#include "records/env.h"

class GameLock {
 public:
  GameLock() = default;
  ~GameLock() { release(); }
  GameLock(const GameLock&) = delete;
  GameLock& operator=(const GameLock&) = delete;

  // Takes the lock for the game directory `prefix` (empty or ending with '/') without
  // waiting. False when another holder has it (errno EWOULDBLOCK) or the lock file cannot
  // be made (errno says why).
  bool try_acquire(const std::string& prefix);
  // The same, waiting up to `timeout_ms` milliseconds for another holder to let go; false
  // with errno EWOULDBLOCK when the time ran out.
  bool acquire_within(const std::string& prefix, int timeout_ms);
  void release();
  bool held() const { return lock_ != nullptr; }
  // Writes `program` and this process's id into the held lock file, so that a program
  // refused the lock can say who holds it (read_lock_holder). Nothing when not held.
  void tell_holder(const std::string& program);

 private:
  std::unique_ptr<FileLock> lock_;
};

// Who holds the lock of a game directory, as the holder wrote it with tell_holder.
struct LockHolder {
  std::string program;  // "zorv", "zorvcfg", ...
  long pid = 0;
};

// The holder named in the lock file of the game directory `prefix`; false when the file
// names none (it cannot be read, or its holder wrote nothing).
bool read_lock_holder(const std::string& prefix, LockHolder& holder);

// The lock file of the game directory `prefix`.
inline std::string game_lock_path(const std::string& prefix) { return prefix + "zorv.lck"; }
