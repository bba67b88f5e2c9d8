/*
 * Talks a caller through the login and gives back who he is, or nothing when he is refused, gives
 * up or hangs up. log_in first asks the limiter about the address, then reads a name and goes on
 * to known_caller or new_caller, depending on whether the account exists. The accounts and the
 * limiter are shared between logins and are used here under mutex_. The lock is never held while
 * waiting for a caller to type, so what was learnt under it may have changed by the next time it
 * is taken.
 */
#include "server/login.h"

#include <chrono>

namespace {

constexpr std::chrono::seconds kIdle{LoginDesk::kIdleSeconds};
// Longer than any name (24) and any reasonable password; a longer line is no login.
constexpr size_t kMaxLine = 128;

// Rounds up, so that a caller is not told too short a time: 60 seconds give "1 minute", 61 give
// (61 + 59) / 60 = "2 minutes".
std::string minutes_text(std::chrono::seconds s) {
  long m = static_cast<long>((s.count() + 59) / 60);
  return std::to_string(m) + (m == 1 ? " minute" : " minutes");
}

}  // namespace

// Takes mutex_ itself, so it must not be called with the lock held: a std::mutex cannot be locked
// twice by one thread. An empty text means the address may go on.
std::string LoginDesk::refusal(const std::string& address) {
  std::chrono::seconds left;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    left = limiter_.refused_for(address);
  }
  if (left.count() == 0) return "";
  return "Too many failed logins from your address. Try again in " + minutes_text(left) + ".\r\n";
}

// Takes no lock; both places that call it hold mutex_, which keeps the account found and its
// number in step. The name comes from the account, so "raven" logs in as "Raven" if it was made
// that way.
std::optional<LoginDesk::Caller> LoginDesk::caller_of(const std::string& name) {
  const Account* a = accounts_.find(name);
  if (!a) return std::nullopt;
  return Caller{a->name, accounts_.number_of(name)};
}

std::optional<LoginDesk::Caller> LoginDesk::log_in(CallerLine& line, const std::string& address) {
  if (std::string no = refusal(address); !no.empty()) {
    line.send(no);
    log_.line("refused " + address + ": too many failed logins");
    return std::nullopt;
  }
  line.send("\r\nWelcome to Zorv.\r\n");
  line.send("With a screen reader, type * before your name for plain text.\r\n");
  for (;;) {
    line.send("\r\nYour name (new callers: the name you want): ");
    std::optional<std::string> name = line.read_line(true, kIdle, kMaxLine);
    if (!name) return std::nullopt;
    // The key is taken off before the name is checked, so it never becomes part of an account's
    // name. Typed alone it leaves an empty name, and the prompt is shown again.
    const bool accessible = !name->empty() && name->front() == kPlainTextKey;
    if (accessible) name->erase(0, 1);
    if (name->empty()) continue;
    if (auto bad = bad_account_name(*name)) {
      line.send("That cannot be a name: " + *bad + ".\r\n");
      continue;
    }
    bool known;
    std::string err;
    {
      std::lock_guard<std::mutex> hold(mutex_);
      // Reading the file at each login lets an account that the sysop added or deleted by hand
      // count without a restart.
      if (!accounts_.reload(err)) {
        log_.line("the accounts cannot be read: " + err);
        line.send("The accounts cannot be read right now. Please tell the sysop.\r\n");
        return std::nullopt;
      }
      known = accounts_.find(*name) != nullptr;
    }
    std::optional<Caller> caller =
        known ? known_caller(line, address, *name) : new_caller(line, address, *name);
    if (caller) caller->accessible = accessible;
    return caller;
  }
}

// Asks for the password up to kTries times. Each failure is counted against the address, not the
// name, so changing names or connecting again does not start the count afresh.
std::optional<LoginDesk::Caller> LoginDesk::known_caller(CallerLine& line,
                                                         const std::string& address,
                                                         const std::string& name) {
  for (int tries = 0; tries < kTries; ++tries) {
    line.send("Password: ");
    std::optional<std::string> password = line.read_line(false, kIdle, kMaxLine);
    line.send("\r\n");
    if (!password) return std::nullopt;
    std::optional<Caller> caller;
    std::chrono::seconds wait{0};
    {
      // The hash's check is slow by design; the lock keeps the accounts from changing
      // under it (a check at a time is also what keeps a flood of guesses slow).
      std::lock_guard<std::mutex> hold(mutex_);
      if (accounts_.verify(name, *password)) {
        limiter_.succeeded(address);
        caller = caller_of(name);
      } else {
        wait = limiter_.failed(address);
      }
    }
    if (caller) {
      log_.line("login " + caller->name + " from " + address);
      return caller;
    }
    log_.line("failed login as " + name + " from " + address);
    // Asked after the lock above is released, as refusal() takes it again. If this failure was one
    // too many, the caller is told and let go at once, without the pause.
    if (std::string no = refusal(address); !no.empty()) {
      line.send("Wrong password.\r\n" + no);
      log_.line("refusing " + address + " for " + minutes_text(LoginLimiter::kRefusal) +
                ": too many failed logins");
      return std::nullopt;
    }
    line.send("Wrong password.\r\n");
    // The pause is the one the limiter set for this failure. It is made outside the lock, so other
    // callers can log in meanwhile.
    if (!line.pause(wait)) return std::nullopt;
  }
  return std::nullopt;
}

// Makes an account after a yes and the same password typed twice. An empty password or two that
// differ use up one of the kTries tries; no account is made until both match.
std::optional<LoginDesk::Caller> LoginDesk::new_caller(CallerLine& line, const std::string& address,
                                                       const std::string& name) {
  line.send("There is no account named " + name + ". Make one (Y/N)? ");
  std::optional<std::string> yes = line.read_line(true, kIdle, kMaxLine);
  if (!yes || yes->empty() || (yes->front() != 'y' && yes->front() != 'Y')) {
    line.send("No account made. Goodbye.\r\n");
    return std::nullopt;
  }
  for (int tries = 0; tries < kTries; ++tries) {
    line.send("Choose a password: ");
    std::optional<std::string> first = line.read_line(false, kIdle, kMaxLine);
    line.send("\r\n");
    if (!first) return std::nullopt;
    if (first->empty()) continue;
    line.send("The same password again: ");
    std::optional<std::string> second = line.read_line(false, kIdle, kMaxLine);
    line.send("\r\n");
    if (!second) return std::nullopt;
    if (*first != *second) {
      line.send("The two passwords differ.\r\n");
      continue;
    }
    std::string err;
    std::optional<Caller> caller;
    {
      std::lock_guard<std::mutex> hold(mutex_);
      // Another caller may have taken the name meanwhile: create() refuses it then.
      if (accounts_.reload(err) && accounts_.create(name, *first, err)) {
        if (accounts_.save(err)) {
          caller = caller_of(name);
        } else {
          // The file was not rewritten, so the account is taken out of memory too; otherwise it
          // would exist only until the next reload. `err` still holds the reason from save() for
          // the message below.
          accounts_.remove(name);
        }
      }
    }
    if (!caller) {
      line.send("The account could not be made: " + err + ".\r\n");
      log_.line("account " + name + " for " + address + " not made: " + err);
      return std::nullopt;
    }
    log_.line("new account " + caller->name + " from " + address);
    return caller;
  }
  return std::nullopt;
}
