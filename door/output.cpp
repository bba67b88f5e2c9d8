// Door output: the local mirror always, the caller in remote mode.
#include "door/output.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/ui.h"
#include "door/clock.h"
#include "door/exit.h"
#include "door/line/comm.h"
#include "door/line/connection.h"
#include "door/local/local_console.h"
#include "door/local/mirror.h"
#include "door/local/statusline.h"
#include "door/local/window_backlog.h"
#include "door/state.h"

namespace {

// The caller's copy of `n` bytes in the accessible mode: only what a reader should speak.
void write_plain(const char* s, size_t n) {
  std::string plain;
  td.plain.pass(s, n, plain);
  if (!plain.empty()) TDCommWrite(plain.data(), plain.size());
}

}  // namespace

void TDPutch(int c) {
  LocalPutch(c);
  if (!remote_mode() || !TDCommIsCarrier()) return;
  if (td.accessible) {
    const char byte = static_cast<char>(c);
    write_plain(&byte, 1);
    return;
  }
  TDCommPutch(c);
  if ((c & 0xFF) == '\n') TDCommPutch('\r');
}

void TDPuts(const char* s) { TDWrite(s, std::strlen(s)); }

void TDWrite(const char* s, size_t n) {
  LocalWrite(s, n);
  if (!remote_mode() || !TDCommIsCarrier()) return;
  if (td.accessible)
    write_plain(s, n);
  else
    TDCommWrite(s, n);
}

void TDWriteScreen(const char* s, size_t n, std::string_view made) {
  constexpr size_t kPiece = 64 * 1024;
  if (!remote_mode() || !td.connection) {
    LocalWrite(s, n);
    return;
  }
  if (td.accessible) {
    // The game names its screens by a line in this mode; whatever else comes here goes
    // as plain text.
    TDWrite(s, n);
    return;
  }
  // The two halves of TDWrite share nothing. The window is drawn once the caller has the
  // screen, or as soon as the line turns out to be slow: drawing it while a fast line is
  // busy takes the processor from the line's own work (a pty's, say) and slows the caller.
  // The door's own window waits even then (door/local/window_backlog.h): a terminal
  // draws it between the key checks of the next key wait, so a key typed after the
  // screen is answered first, and a headless one only when something looks at it.
  const bool own = local_console_is_own();
  bool drawn = false;
  if (!own || local_console_is_shown()) {
    td.connection->set_work_while_full([s, n, own, &drawn] {
      LocalWrite(s, n);
      if (own) window_catch_up();  // a slow line leaves time for all of it
      drawn = true;
    });
  }
  const size_t wire = made.empty() ? n : made.size();
  for (size_t at = 0; at < wire && TDCommIsCarrier(); at += kPiece) {
    if (made.empty())
      TDCommWrite(s + at, std::min(kPiece, n - at));
    else
      TDCommWriteMade(made.data() + at, std::min(kPiece, wire - at));
    TDCommFlush();
  }
  td.connection->set_work_while_full(nullptr);
  if (drawn) return;
  if (own)
    window_keep(s, n);
  else
    LocalWrite(s, n);
}

int TDPrintf(const char* format, ...) {
  char work[1024];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(work, sizeof work, format, args);
  va_end(args);
  TDPuts(work);
  return n < 0 ? 0 : (n > 1023 ? 1023 : n);
}

void TDSetColor(int fore, int back) {
  if (!td.TDAnsiColor) return;
  char seq[16];
  ibmtoansi(fore | back << 4, seq);
  LocalPuts(seq);
  if (remote_mode() && !td.accessible) TDCommPuts(seq);
}

int TDGetForeground() {
  window_catch_up();
  return ui.UIFore;
}
int TDGetBackground() {
  window_catch_up();
  return ui.UIBack;
}

void TDClrScr() {
  if (td.accessible)
    // A reader has nothing to clear: a blank line keeps the new screen apart.
    TDPutch('\n');
  else if (td.TDAnsiColor)
    // Today's terminals do not home the cursor on ESC [2J, so the home follows it.
    TDPrintf("\x1b[2J\x1b[H");
  else
    TDPutch(12);
  UpdateStatusLine();
}

void TDGotoXY(int x, int y) {
  if (td.TDAnsiColor && !td.accessible) TDPrintf("\x1b[%d;%dH", y, x);
}

namespace {

constexpr int kPauseSliceMs = 100;

// The caller has gone or the board has asked the door to end. Looking for keys reads
// what is waiting (the keys stay queued) and so notices the end of input.
bool pause_cut_short() {
  if (hangup_signalled) return true;
  if (!remote_mode()) return false;
  TDCommKeyPressed();
  return !TDCommIsCarrier();
}

// The line's descriptor while nothing is queued from it: once keys are queued it may
// stay readable, and waiting on it would not wait at all.
int line_to_wait_on() {
  if (!td.connection || TDCommKeyPressed()) return -1;
  return td.connection->input_fd();
}

}  // namespace

void TDDelay(int ms) {
  TDCommFlush();
  if (local_console_is_shown()) window_catch_up();
  UIRefresh();
  Clock& clock = clock_now();
  const int64_t end = clock.monotonic_ms() + ms;
  for (int64_t left = ms; left > 0 && !pause_cut_short(); left = end - clock.monotonic_ms()) {
    const int line = line_to_wait_on();
    clock.wait_input(&line, 1, static_cast<int>(left < kPauseSliceMs ? left : kPauseSliceMs));
  }
}
