// Start-up failures: the message goes to standard error unless that is the caller's line
// (sysop_notes.h), and the program ends with exit code 1, before anything has been sent
// to the caller.
#pragma once

#include <string>

// The text of a message with one "%s" replaced by `name` (the name is never a format).
std::string startup_message(const char* pattern, const std::string& name);

// Gives the terminal back if the local screen holds it, writes `message` exactly as given
// as a start-up error line and ends the program with exit code 1.
[[noreturn]] void startup_fail(const std::string& message);

// While a StartupCheck is alive (zorv --check), a start-up failure throws this instead of
// printing and ending the program, so the check can report it and go on.
struct StartupCheckFailure {
  std::string message;
};
class StartupCheck {
 public:
  StartupCheck();
  ~StartupCheck();
  StartupCheck(const StartupCheck&) = delete;
  StartupCheck& operator=(const StartupCheck&) = delete;
};

// Code page 437's small filled square, the mark every start-up message begins with.
constexpr char kMark = '\376';
