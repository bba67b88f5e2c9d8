/*
 * Fills in the text of a start-up error and ends the program with it, or throws it while a check
 * is running.
 */
#include "door/startup_error.h"

#include <cstdio>

#include "door/exit.h"
#include "door/local_console.h"

std::string startup_message(const char* pattern, const std::string& name) {
  std::string out(pattern);
  size_t at = out.find("%s");
  if (at != std::string::npos) out.replace(at, 2, name);
  return out;
}

namespace {
// A count and not a flag, so that the end of an inner check leaves an outer one in force.
int checks_running = 0;
}  // namespace

StartupCheck::StartupCheck() { ++checks_running; }
StartupCheck::~StartupCheck() { --checks_running; }

void startup_fail(const std::string& message) {
  if (checks_running > 0) throw StartupCheckFailure{message};
  close_local_console();
  std::fwrite(message.data(), 1, message.size(), stdout);
  std::fflush(stdout);
  end_program(1);
}
