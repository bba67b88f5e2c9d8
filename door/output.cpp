// Door output: the local mirror always, the caller in remote mode.
#include "door/output.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "console/ui.h"
#include "door/clock.h"
#include "door/comm.h"
#include "door/mirror.h"
#include "door/state.h"
#include "door/statusline.h"

void TDPutch(int c) {
  LocalPutch(c);
  if (!remote_mode() || !TDCommIsCarrier()) return;
  TDCommPutch(c);
  if ((c & 0xFF) == '\n') TDCommPutch('\r');
}

void TDPuts(const char* s) { TDWrite(s, std::strlen(s)); }

void TDWrite(const char* s, size_t n) {
  LocalWrite(s, n);
  if (!remote_mode() || !TDCommIsCarrier()) return;
  TDCommWrite(s, n);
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
  if (remote_mode()) TDCommPuts(seq);
}

int TDGetForeground() { return ui.UIFore; }
int TDGetBackground() { return ui.UIBack; }

void TDClrScr() {
  if (td.TDAnsiColor)
    // Today's terminals do not home the cursor on ESC [2J, so the home follows it.
    TDPrintf("\x1b[2J\x1b[H");
  else
    TDPutch(12);
  UpdateStatusLine();
}

void TDGotoXY(int x, int y) {
  if (td.TDAnsiColor) TDPrintf("\x1b[%d;%dH", y, x);
}

void TDDelay(int ms) {
  TDCommFlush();
  UIRefresh();
  clock_now().sleep_ms(ms);
}
