/*
 * Builds start-up messages and fails start-up, by throwing while a StartupCheck is alive and
 * otherwise by printing the message and ending the program.
 */
#include "door/startup/startup_error.h"

#include <cstdio>

#include "door/exit.h"
#include "door/local/sysop_notes.h"

std::string startup_message(const char* pattern, const std::string& name) {
  std::string out(pattern);
  size_t at = out.find("%s");
  if (at != std::string::npos) out.replace(at, 2, name);
  return out;
}

namespace {
// A count, so checks may nest: failures throw until the outermost ends.
int checks_running = 0;
}  // namespace

StartupCheck::StartupCheck() { ++checks_running; }
StartupCheck::~StartupCheck() { --checks_running; }

void startup_fail(const std::string& message) {
  if (checks_running > 0) throw StartupCheckFailure{message};
  startup_error_line(message);
  end_program(1);
}
