// Door input: the key wait with its idle and time limits, line input and paged files.
#include "door/input.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "console/keys.h"
#include "console/ui.h"
#include "door/clock.h"
#include "door/exit.h"
#include "door/line/comm.h"
#include "door/local/local_console.h"
#include "door/local/statusline.h"
#include "door/local/sysop_keys.h"
#include "door/output.h"
#include "door/slice.h"
#include "door/state.h"
#include "records/text_file.h"

namespace {

constexpr int64_t kIdleSpellMs = 60 * 1000;
// Whole seconds, as the time of day counts them: a spell is over at 61 s.
constexpr int64_t kSpellOverMs = (kIdleSpellMs / 1000 + 1) * 1000;
constexpr int kIdleSpells = 3;

// In local mode there is no carrier to lose, but a hang-up signal still ends the visit.
// The wait below watches the end signals, so one that lands after this look wakes it.
bool caller_gone() { return hangup_signalled || !TDCommIsCarrier(); }

[[noreturn]] void expire(const char* message) {
  TDSetColor(14, 0);
  TDPrintf("%s", message);
  TDDelay(1000);
  end_program(0);
}

// Waits until a local key or a received character is there. Returns true for a local
// key; a received character is returned through `remote`.
bool wait_for_key(int& remote) {
  int64_t start = clock_now().monotonic_ms();
  int idle = 0;
  for (;;) {
    if (UIKeyPressed()) return true;
    if (remote_mode() && TDCommKeyPressed()) {
      remote = TDCommGetch();
      return false;
    }
    if (caller_gone()) end_program(0);
    // A local call whose terminal has gone (or never was): no key can come any more.
    if (!remote_mode() && local_keyboard_gone()) end_program(0);
    if (clock_now().monotonic_ms() - start >= kSpellOverMs) {
      UpdateStatusLine();
      start = clock_now().monotonic_ms();
      if (++idle >= kIdleSpells) expire("\nKeyboard input time has expired!\n");
    }
    if (TDTimeLeft() < 1) expire("\nSorry, your time has expired!\n");
    // Nothing but a key, a hang-up or one of the two limits ends the wait: it sleeps until
    // the nearer limit instead of looking every 100 ms.
    timeslice_until(std::min(start + kSpellOverMs, time_runs_out_ms()));
  }
}

}  // namespace

int TDGetch() {
  // Whatever the game wrote goes out before the caller is asked for a key, even when
  // his keys keep coming (a paste) and the wait never has to wait.
  TDCommFlush();
  for (;;) {
    UpdateStatusLine();
    if (caller_gone()) end_program(0);
    int remote = 0;
    if (!wait_for_key(remote)) return remote;
    int key = SysopKey();
    if (key != 0) return key;
  }
}

namespace {

// The line input of TDGets; `printable_only` drops every key that is not a character of
// a text as it is typed.
char* read_line(char* s, int size, bool printable_only) {
  int len = 0;
  s[0] = 0;
  for (;;) {
    int c = TDGetch();
    if (c == console::key::Enter) break;
    if (console::is_backspace(c)) {
      if (len > 0) {
        s[--len] = 0;
        TDPrintf("\b \b");
      }
      continue;
    }
    if (printable_only && !console::is_printable(c)) continue;
    if (len >= size - 1) {
      // A text other callers see is full: the key beeps, so the caller knows it was not
      // taken, and the line still ends only on Enter.
      if (printable_only) TDPutch('\a');
      continue;
    }
    s[len++] = static_cast<char>(c & 0xFF);
    s[len] = 0;
    TDPutch(c & 0xFF);
  }
  TDPutch('\n');
  return s;
}

}  // namespace

char* TDGets(char* s, int size) { return read_line(s, size, false); }

char* TDGetsPrintable(char* s, int size) { return read_line(s, size, true); }

void TDDisplayFile(const char* path) {
  std::string text;
  if (!read_text_file(path, text)) return;
  int lines = 0;
  bool nonstop = false;
  for (unsigned char c : text) {
    TDPutch(c);
    if (c != '\n' || nonstop) continue;
    if (++lines < 22) continue;
    lines = 0;
    TDPuts("<N>onstop or <ENTER> for more? ");
    for (;;) {
      int key = TDGetch();
      if (key < 256) key = std::toupper(key);
      if (key == 13) break;
      if (key == 'N') {
        nonstop = true;
        break;
      }
    }
    TDPuts("\r                               \r");
  }
}
