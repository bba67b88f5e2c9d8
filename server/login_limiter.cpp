#include "server/login_limiter.h"

#include <algorithm>

using std::chrono::duration_cast;
using std::chrono::seconds;

void LoginLimiter::expire(const std::string& address, Clock::time_point now) {
  auto it = records_.find(address);
  if (it == records_.end()) return;
  const Record& r = it->second;
  // Failures long ago no longer count, and an ended refusal starts the count afresh.
  bool refusal_over = r.failures >= kFailuresBeforeRefusal && now >= r.refused_until;
  if (refusal_over || now - r.last >= kRefusal) records_.erase(it);
}

seconds LoginLimiter::refused_for(const std::string& address) {
  Clock::time_point now = now_();
  expire(address, now);
  auto it = records_.find(address);
  if (it == records_.end() || it->second.failures < kFailuresBeforeRefusal) return seconds(0);
  // Rounded up: a refusal with part of a second left is still a refusal.
  return duration_cast<seconds>(it->second.refused_until - now + seconds(1) - Clock::duration(1));
}

seconds LoginLimiter::failed(const std::string& address) {
  Clock::time_point now = now_();
  expire(address, now);
  Record& r = records_[address];
  r.failures = std::min(r.failures + 1, kFailuresBeforeRefusal);
  r.last = now;
  if (r.failures >= kFailuresBeforeRefusal) {
    r.refused_until = now + kRefusal;
    return kRefusal;
  }
  return seconds(1 << (r.failures - 1));
}

void LoginLimiter::succeeded(const std::string& address) { records_.erase(address); }
