// The slow-down of password guessing: failed logins are counted per caller's address;
// each failure makes the caller wait longer before the next try (1, 2, 4, 8 s), and the
// fifth within the window refuses that address for 15 minutes. A success forgets the
// address's failures. The clock is given, so tests can move time.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>

class LoginLimiter {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kFailuresBeforeRefusal = 5;
  static constexpr std::chrono::minutes kRefusal{15};

  explicit LoginLimiter(std::function<Clock::time_point()> now = Clock::now)
      : now_(std::move(now)) {}

  // How long `address` is still refused; zero when it may try.
  std::chrono::seconds refused_for(const std::string& address);
  // Counts a failure; how long the caller waits before his next try (the refusal's
  // length once it is refused).
  std::chrono::seconds failed(const std::string& address);
  void succeeded(const std::string& address);

 private:
  struct Record {
    int failures = 0;
    Clock::time_point last;
    Clock::time_point refused_until;
  };
  // Drops what has expired for `address`.
  void expire(const std::string& address, Clock::time_point now);
  std::function<Clock::time_point()> now_;
  std::map<std::string, Record> records_;
};
