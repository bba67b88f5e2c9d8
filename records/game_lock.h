// The exclusive lock that lets one copy of the game use the game directory at a time.
//
// It is an flock on the file "zorv.lck" in the game directory. The kernel releases it when
// the process ends, so a crash can never leave a stale lock behind.
#pragma once

#include <string>

class GameLock {
 public:
  GameLock() = default;
  ~GameLock() { release(); }
  GameLock(const GameLock&) = delete;
  GameLock& operator=(const GameLock&) = delete;

  // Takes the lock for the game directory `prefix` (empty or ending with '/') without
  // waiting. False when another process holds it or the lock file cannot be made.
  bool try_acquire(const std::string& prefix);
  void release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};
