/*
 * Runs one change under the game lock and turns its outcome into a ChangeResult. A lock not had
 * and a change that returns false both leave a line in the sysop's log and, if the caller passed
 * why, the same reason there.
 */
#include "game/world/shared_change.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "game/core/fail.h"
#include "records/env.h"
#include "records/game_lock.h"

namespace {

// Appends one hold time to the file ZORV_LOCK_TRACE names, when it names one.
void trace_hold(std::chrono::steady_clock::duration held) {
  const char* const trace = std::getenv("ZORV_LOCK_TRACE");
  if (trace == nullptr || *trace == '\0') return;
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(held).count();
  Env::current().append_file(trace, std::to_string(us) + "\n");
}

}  // namespace

ChangeResult change_shared_files(const std::string& dir, const std::string& what,
                                 const std::function<bool(std::string& why)>& change,
                                 std::string* why, int wait_ms) {
  GameLock lock;
  // Cleared so that an EWOULDBLOCK left from earlier cannot make another failure look like a busy
  // lock.
  errno = 0;
  if (!lock.acquire_within(dir, wait_ms)) {
    const bool busy = errno == EWOULDBLOCK;
    const std::string reason =
        busy ? "the game lock was not free within " + std::to_string(wait_ms / 1000) + " s"
             : std::string("cannot open the game lock: ") + std::strerror(errno);
    sysop_note("zorv: " + what + " was not done: " + reason);
    if (why) *why = reason;
    return busy ? ChangeResult::busy : ChangeResult::failed;
  }
  const auto start = std::chrono::steady_clock::now();
  std::string reason;
  const bool made = change(reason);
  // Let go before the trace and the log are written, so that neither adds to the time other nodes
  // wait.
  lock.release();
  trace_hold(std::chrono::steady_clock::now() - start);
  if (made) return ChangeResult::done;
  sysop_note("zorv: " + what + " was not done: " + reason);
  if (why) *why = reason;
  return ChangeResult::failed;
}
