/*
 * Lends a blocked send's waiting time to one piece of deferred work.
 */
#include "door/line/connection.h"

#include <algorithm>

int Connection::next_wait_for_room_ms(int64_t waited_ms, int longest_ms) {
  if (!work_while_full_) return longest_ms;
  if (waited_ms < kWorkAfterMs)
    return static_cast<int>(std::min<int64_t>(longest_ms, kWorkAfterMs - waited_ms));
  const std::function<void()> work = std::move(work_while_full_);
  // Emptied before the call, so a nested send cannot run it again.
  work_while_full_ = nullptr;
  work();
  return longest_ms;
}
