// One read-change-rewrite of a game file under the game lock: the step that transactions
// over several callers at once are built from.
//
// The game today holds the lock for a whole visit and never calls this; it is for code
// that takes the lock only around its own change. It must not be called while this process
// already holds the GameLock of that directory: the lock is one holder's, and the call
// would wait for itself until its time ran out.
#pragma once

#include <functional>
#include <string>

// How long update_file waits for another holder of the game lock by default.
inline constexpr int kUpdateLockWaitMs = 5000;

// Takes the game lock of the file's directory (waiting up to `lock_wait_ms` for another
// holder), reads the file (a missing file reads as no bytes), lets `change` edit the bytes
// and rewrites the file atomically with them, then lets the lock go, on every path out.
// `change` returns false to leave the file as it is. Returns true when the file holds what
// `change` made (or it wanted no change); false, with `err` (if given) saying why, when the
// lock was not had in time, the file could not be read, or the rewrite failed, and the
// file is then as it was.
bool update_file(const std::string& path, const std::function<bool(std::string& bytes)>& change,
                 std::string* err = nullptr, int lock_wait_ms = kUpdateLockWaitMs);
