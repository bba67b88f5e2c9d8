// The local mirror: a small ANSI interpreter over the local door window (rows 1-23).
//
// It understands what the game and ANSI screen files send: cursor movement (A B C D H F),
// erase (J with 2, K), save and restore (s u, and n 6 as restore), colours (m) and the
// control characters BEL BS TAB LF FF CR DEL. Sequences it does not know are dropped; an
// ESC that does not start a sequence is shown as a visible character. Parser state lives
// in td (ansi_state, buffer, crow, ccol) so a sequence may arrive split over many calls.
#include "door/local/mirror.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "console/ui.h"
#include "door/local/statusline.h"
#include "door/state.h"

namespace {

constexpr int kEsc = 27;
constexpr int kLastRow = 23;
constexpr int kBufferSize = sizeof(td.buffer);

// PC colour (low three bits) to the ANSI colour digit, and the received digit back.
constexpr char kPcToAnsi[] = "04261537";
constexpr int kAnsiToPcFore[8] = {0x00, 0x04, 0x02, 0x06, 0x01, 0x05, 0x03, 0x07};
constexpr int kAnsiToPcBack[8] = {0x00, 0x40, 0x20, 0x60, 0x10, 0x50, 0x30, 0x70};

int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Moves the cursor, keeping it inside the door window.
void move_cursor(int row, int col) { UICursorMove(clamp(row, 1, kLastRow), clamp(col, 1, 80)); }

void move_by(int rows, int cols) { move_cursor(UICursorRow() + rows, UICursorColumn() + cols); }

void clear_window() {
  UIFill(1, 1, kLastRow, 80, ' ', 0x07);
  UICursorMove(1, 1);
}

// The cursor can be left on the status rows only by a direct cursor move; the next
// character then scrolls the window and puts the status line back.
void leave_status_rows() {
  if (UICursorRow() < 24) return;
  UIMove(2, 1, kLastRow, 80, 1, 1);
  UIFill(kLastRow, 1, kLastRow, 80, ' ', 0x07);
  UIFill(24, 1, 25, 80, ' ', 0x70);
  UICursorMove(kLastRow, 1);
  UpdateStatusLine();
}

void tab() {
  do UIPutc(' ');
  while ((UICursorColumn() - 1) % 8 != 0);
}

void plain_char(int c) {
  switch (c) {
    case kEsc:
      td.buffer[0] = kEsc;
      td.buffer[1] = 0;
      td.ansi_state = 1;
      break;
    case 7:
      if (ui.backend) ui.backend->bell();
      break;
    case 8:
    case 127: UIPutc(8); break;
    case 9: tab(); break;
    case 10:
      UIPutc(10);
      UIPutc(13);
      break;
    case 12: clear_window(); break;
    case 13: UIPutc(13); break;
    default: UIPutc(c);
  }
}

void end_sequence() {
  td.ansi_state = 0;
  td.buffer[0] = 0;
}

void store(int c) {
  td.buffer[td.ansi_state] = static_cast<char>(c);
  td.buffer[td.ansi_state + 1] = 0;
  ++td.ansi_state;
}

void after_escape(int c) {
  if (c == '[') {
    store(c);
    td.ansi_state = 2;
    return;
  }
  UIPutc(kEsc);
  if (c == kEsc) return;  // the new ESC may start a sequence
  UIPutc(c);
  end_sequence();
}

// ESC [ followed at once by a final character.
void short_sequence(int c) {
  if (bindigit(c)) {
    store(c);
    return;
  }
  switch (c) {
    case 'A': move_by(-1, 0); break;
    case 'B': move_by(1, 0); break;
    case 'C': move_by(0, 1); break;
    case 'D': move_by(0, -1); break;
    case 'H':
    case 'F': UICursorMove(1, 1); break;
    case 'K': UIFill(UICursorRow(), UICursorColumn(), UICursorRow(), 80, ' ', 0x07); break;
    case 's': td.crow = UICursorRow(), td.ccol = UICursorColumn(); break;
    case 'u': move_cursor(td.crow, td.ccol); break;
    default: break;
  }
  end_sequence();
}

// The numbers between ESC [ and the final character; an empty number is 0.
struct Params {
  int value[64];
  int count = 0;
  bool ends_with_separator = false;
};

Params parse_params(const char* p) {
  Params out;
  int v = 0;
  for (; *p; ++p) {
    if (*p == ';') {
      if (out.count < 64) out.value[out.count++] = v;
      v = 0;
      out.ends_with_separator = true;
    } else {
      v = v * 10 + (*p - '0');
      if (v > 9999) v = 9999;
      out.ends_with_separator = false;
    }
  }
  // One number more than separators: "31;" is 31 and 0.
  if (out.count < 64) out.value[out.count++] = v;
  return out;
}

void set_colours(const Params& p) {
  for (int i = 0; i < p.count; ++i) {
    int attr = SetTextAttribute(ui.UIBack * 16 + ui.UIFore, p.value[i]);
    ui.UIBack = attr >> 4;
    ui.UIFore = attr & 0x0F;
  }
}

void sequence_final(int c) {
  Params p = parse_params(td.buffer + 2);
  int n = p.value[0];
  switch (c) {
    case 'A': move_by(-n, 0); break;
    case 'B': move_by(n, 0); break;
    case 'C': move_by(0, n); break;
    case 'D': move_by(0, -n); break;
    case 'H':
    case 'F':
      if (p.ends_with_separator) break;  // "r;" without a column
      move_cursor(n, p.count > 1 ? p.value[1] : 1);
      break;
    case 'J':
      if (n == 2) clear_window();
      break;
    case 'm': set_colours(p); break;
    case 'n':
      if (n == 6) move_cursor(td.crow, td.ccol);
      break;
    default: break;
  }
}

void in_parameters(int c) {
  if (bindigit(c) || c == ';') {
    if (td.ansi_state + 2 >= kBufferSize)
      end_sequence();  // too long to be a sequence we know
    else
      store(c);
    return;
  }
  store(c);
  td.buffer[td.ansi_state - 1] = 0;  // keep only the parameters for parsing
  sequence_final(c);
  end_sequence();
}

}  // namespace

void LocalPutch(int c) {
  c &= 0xFF;
  leave_status_rows();
  switch (td.ansi_state) {
    case 0: plain_char(c); break;
    case 1: after_escape(c); break;
    case 2: short_sequence(c); break;
    default: in_parameters(c); break;
  }
}

namespace {

// The bytes the window shows as they are: no control character, no DEL (and so no ESC).
struct PlainTable {
  bool plain[256];
  constexpr PlainTable() : plain() {
    for (int c = 0; c < 256; ++c) plain[c] = c >= 32 && c != 127;
  }
};
constexpr PlainTable kPlain;

// The length of a whole "ESC [ digit {digit | ;} final" at `p` (at most `n` bytes), or 0
// when the buffer does not hold one that fits the parameter buffer.
size_t whole_sequence(const unsigned char* p, size_t n) {
  if (n < 4 || p[0] != kEsc || p[1] != '[' || !bindigit(p[2])) return 0;
  size_t k = 3;
  while (k < n && (bindigit(p[k]) || p[k] == ';')) ++k;
  if (k >= n || k + 1 >= static_cast<size_t>(kBufferSize) || p[k] == kEsc) return 0;
  return k + 1;
}

// A whole sequence at once: the parameters go to td.buffer as the byte-by-byte parse
// leaves them, then the final character acts.
void run_sequence(const unsigned char* p, size_t len) {
  leave_status_rows();
  td.buffer[0] = kEsc;
  td.buffer[1] = '[';
  std::memcpy(td.buffer + 2, p + 2, len - 3);
  td.buffer[len - 1] = 0;
  sequence_final(p[len - 1]);
  end_sequence();
}

}  // namespace

void LocalWrite(const char* s, size_t n) {
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  size_t i = 0;
  while (i < n) {
    if (td.ansi_state == 0 && kPlain.plain[p[i]]) {
      size_t run = 1;
      while (i + run < n && kPlain.plain[p[i + run]]) ++run;
      leave_status_rows();
      UIWrite(p + i, run);
      i += run;
    } else if (size_t len = td.ansi_state == 0 ? whole_sequence(p + i, n - i) : 0) {
      run_sequence(p + i, len);
      i += len;
    } else {
      LocalPutch(p[i++]);
    }
  }
}

void LocalPuts(const char* s) {
  while (*s) LocalPutch(static_cast<unsigned char>(*s++));
}

char* ibmtoansi(int attr, char* out) {
  std::snprintf(out, 16, "\x1b[0%s%s;3%c;4%cm", (attr & 0x80) ? ";5" : "",
                (attr & 0x08) ? ";1" : "", kPcToAnsi[attr & 7], kPcToAnsi[(attr >> 4) & 7]);
  return out;
}

int SetTextAttribute(int attr, int code) {
  if (code == 0) return 0x07;
  if (code == 1) return attr | 0x08;
  if (code == 5) return attr | 0x80;
  if (code >= 30 && code <= 37) return (attr & 0xF8) | kAnsiToPcFore[code - 30];
  if (code >= 40 && code <= 47) return (attr & 0x8F) | kAnsiToPcBack[code - 40];
  return attr;
}

int bindigit(int c) { return c >= '0' && c <= '9' ? 1 : 0; }

void StrChar(char* s, int c) {
  size_t n = std::strlen(s);
  s[n] = static_cast<char>(c);
  s[n + 1] = 0;
}
