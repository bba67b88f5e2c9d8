/*
 * Ends the game on a fatal error, keeping the caller's text apart from the sysop's reason. Each
 * fatal helper sends its messages first, then waits or asks for a key where it has to, and leaves
 * through end_program with exit code 1.
 */
#include "game/core/fail.h"

#include <cstdio>
#include <string>

#include "door/door.h"
#include "door/local/sysop_notes.h"
#include "game/core/pause.h"

namespace {

// The fixed format keeps a percent sign in the message literal, and the copy adds the closing null
// that a string_view may lack.
void tell_caller(std::string_view message) { TDPrintf("%s", std::string(message).c_str()); }

[[noreturn]] void pause_then_fail(int pause_ms) {
  if (pause_ms > 0) TDDelay(pause_ms);
  end_program(1);
}

}  // namespace

void fatal_error(std::string_view message, int pause_ms) {
  tell_caller(message);
  pause_then_fail(pause_ms);
}

void fatal_file_error(std::string_view message, std::string_view why, int pause_ms) {
  tell_caller(message);
  sysop_error(why);
  pause_then_fail(pause_ms);
}

void fatal_write_error(std::string_view message, std::string_view why) {
  tell_caller(message);
  sysop_error(why);
  TDGetch();
  end_program(1);
}

void fatal_then_pause(std::string_view message, std::string_view why) {
  tell_caller(message);
  sysop_error(why);
  press_any_key(2);
  end_program(1);
}

void fatal_local(std::string_view message, int pause_ms) {
  sysop_note(message);
  if (pause_ms > 0) TDDelay(pause_ms);  // ends at once on a hang-up
  end_program(1);
}

void fatal_startup_error(std::string_view line) {
  startup_error_line(line);
  TDPrintf("\n\nZorv cannot open its game files right now. Please tell the sysop.\n");
  end_program(1);
}

void sysop_note(std::string_view message) { local_console_note(message); }

void sysop_error(std::string_view message) {
  // fatal_then_pause passes an empty reason by default; no blank line is logged for it.
  if (message.empty()) return;
  board_log_line(std::string(message) + "\n");
}
