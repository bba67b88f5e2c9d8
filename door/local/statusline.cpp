// The status line: the caller's details or the sysop's key help on rows 24-25.
#include "door/local/statusline.h"

#include <cstdio>
#include <string>

#include "console/ui.h"
#include "door/clock.h"
#include "door/local/window_backlog.h"
#include "door/state.h"

namespace {

constexpr int kStatusAttr = 0x70;

void put(int row, int col, const std::string& text) {
  if (col < 1) col = 1;
  // The texts are the sysop's own screen: keep them on the row.
  std::string cut = text.substr(0, static_cast<size_t>(81 - col));
  UIOutStr(row, col, cut.c_str());
}

std::string format(const char* fmt, long value) {
  char out[64];
  std::snprintf(out, sizeof out, fmt, value);
  return out;
}

// The speed alone: on Linux no line is a FOSSIL driver's, even one the board hands over
// (TDFOSSIL), so the DOS mark "F" after it would only mislead the sysop.
std::string line_mode() {
  if (!remote_mode()) return "(LOCAL)";
  return format("(%ld)", td.TDBaudRate);
}

void caller_details() {
  put(24, 2, td.TDUserName);
  put(24, 40 - static_cast<int>(td.TDDoorName.size()) / 2, td.TDDoorName);
  put(24, 66, format("Time On  : %3ld", TDTimeOn()));
  put(25, 2, format("Security Level: %ld", td.TDSecurityLevel));
  put(25, 33, "[HOME] For Help");
  std::string mode = line_mode();
  put(25, 55 - static_cast<int>(mode.size()) / 2, mode);
  put(25, 66, format("Time Left: %3ld", TDTimeLeft()));
}

void key_help() {
  put(24, 2, "[F6] Take 5 Minutes");
  put(24, 30, "[ALT]+[D] Drop To DOS");
  put(24, 65, "[F9] Quit Door");
  put(25, 2, "[F7] Give 5 Minutes");
  put(25, 30, "[F10] Chat Mode");
}

}  // namespace

void UpdateStatusLine() {
  if (!td.statusline) return;
  // The status line may go ahead of a window that is behind: the mirror never puts the
  // cursor on rows 24-25 nor writes there, and this puts the cursor back where it was.
  // A cursor that something else left there makes the mirror's next byte scroll and put
  // the status line back, and that must come first.
  if (UICursorRow() >= 24) window_catch_up();
  UICursorOff();
  int row = UICursorRow(), col = UICursorColumn();
  UIFill(24, 1, 25, 80, ' ', kStatusAttr);
  if (td.help)
    key_help();
  else
    caller_details();
  if (!td.status_note.empty()) {
    UIFill(25, 1, 25, 80, ' ', kStatusAttr);
    put(25, 2, td.status_note);
  }
  UICursorMove(row, col);
  UICursorOn();
}

int TDTimeOn() {
  int64_t ms = clock_now().monotonic_ms() - td.timeon_ms;
  return ms < 0 ? 0 : static_cast<int>(ms / 60000);
}

int TDTimeLeft() { return td.TDMinutesLeft - TDTimeOn(); }

int64_t time_runs_out_ms() { return td.timeon_ms + static_cast<int64_t>(td.TDMinutesLeft) * 60000; }
