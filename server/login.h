// The server's login of a caller, before it gives him a node: his account's name and
// password, or a new account for a new name. What the callers share (the accounts and
// the count of failures per address) is kept by the LoginDesk, under its lock: each
// caller is logged in on a thread of his own.
#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "server/accounts.h"
#include "server/caller_line.h"
#include "server/login_limiter.h"
#include "server/server_log.h"

class LoginDesk {
 public:
  LoginDesk(AccountBook& accounts, LoginLimiter& limiter, ServerLog& log)
      : accounts_(accounts), limiter_(limiter), log_(log) {}

  struct Caller {
    std::string name;  // the account's name, as it is kept
    int number = 0;    // its place in the accounts file, from 1
    // He typed kPlainTextKey before his name: the door sends him plain text for a screen
    // reader (ACCESSIBLE=YES in his node's door file).
    bool accessible = false;
  };
  // Typed before the name at the login, it asks for the screen reader's plain text.
  static constexpr char kPlainTextKey = '*';
  // Talks with the caller on `line` until he is logged in (his account), refused, or gone
  // (nullopt: he has been told why, and the line may be closed).
  std::optional<Caller> log_in(CallerLine& line, const std::string& address);
  // Seconds a caller may leave a prompt unanswered before he is disconnected.
  static constexpr int kIdleSeconds = 120;
  // Tries of a password in one connection.
  static constexpr int kTries = 3;

 private:
  // "refused" text for `address` when it may not try now, else empty.
  std::string refusal(const std::string& address);
  std::optional<Caller> known_caller(CallerLine& line, const std::string& address,
                                     const std::string& name);
  std::optional<Caller> new_caller(CallerLine& line, const std::string& address,
                                   const std::string& name);
  std::optional<Caller> caller_of(const std::string& name);

  std::mutex mutex_;
  AccountBook& accounts_;
  LoginLimiter& limiter_;
  ServerLog& log_;
};
