// One change of the shared game files while several callers play at once: the game lock
// taken, the current files read, only what this change touches changed, the files rewritten
// atomically (or appended to in one write), the lock let go.
//
// The lock is held for that and nothing else: never across a key wait, a pause or a write
// to the caller. A node waits for it a bounded time; when that runs out the change is not
// made, and whoever asked tells the caller in his own words (the sysop's log has a line).
//
// With ZORV_LOCK_TRACE=PATH in the environment every change appends how long it held the
// lock (in microseconds, one number a line) to PATH, for the benchmarks.
#pragma once

#include <functional>
#include <string>

// How long a change waits for the game lock.
inline constexpr int kChangeWaitMs = 5000;

enum class ChangeResult {
  done,    // the change was made (or it found nothing to change)
  busy,    // the lock was not had in time: nothing was changed
  failed,  // a file could not be read or written: nothing was changed (`why` says why)
};

// Runs `change` under the game lock of the game directory `dir` (empty or ending with
// '/'). `change` returns false with `why` set when it could not do its work; it must make
// each of its rewrites atomic, so a failure leaves every file old or new. `what` names
// the change for the sysop's log ("saving the player", "a bank transfer").
ChangeResult change_shared_files(const std::string& dir, const std::string& what,
                                 const std::function<bool(std::string& why)>& change,
                                 std::string* why = nullptr, int wait_ms = kChangeWaitMs);
