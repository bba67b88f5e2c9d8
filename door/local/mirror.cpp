// The local mirror: a small ANSI interpreter that shows on the local door window (rows
// 1-23) what the caller receives.
//
// It is a table-driven parser in the manner of the DEC/ECMA-48 state machine that
// terminal emulators (tmux, for one) use: each state is a table of byte ranges that covers
// every byte 0-255, each range naming an action and the state that follows. The states are
// ground, escape (after ESC), CSI entry (after ESC [) and CSI parameters; their tables are
// below and the parser's state is td.mirror (mirror_parser.h).
//
// It understands what the game and ANSI screen files send: cursor movement (A B C D H F),
// erase (2 J, K), save and restore (s u, and 6 n), colours (m) and the control characters
// BEL BS TAB LF FF CR DEL. Where it departs from a full ECMA-48 parser:
// - ESC [ is the only escape sequence. ESC followed by any other byte shows both as
//   visible characters (the byte as it is, a control character too), except a second ESC,
//   which shows the first and may start a sequence itself. There are no control strings
//   (OSC, DCS and the like) and no 8-bit controls: 128-255 are characters.
// - Parameters are digits and ';' only: no private markers (? < = >), no intermediate
//   bytes, no ':' sub-parameters. Any other byte after ESC [ (a control character, ESC,
//   CAN, SUB among them) ends the sequence as its final byte; it is not carried out. So is
//   a ';' right after ESC [, which drops the sequence.
// - A sequence with more than 252 parameter bytes is abandoned at the one too many, and
//   what follows shows as text.
// - The forms with and without parameters differ: s, u and K act only without parameters,
//   J only with 2 (clear the window and home), m only with them; A B C D move by the count
//   given, 0 included (no parameter moves by one); H and F without a column go to column 1
//   and with a ';' after the row do nothing; n with 6 restores the saved cursor instead of
//   reporting it. Numbers stop at 9999, at most 64 count, and m knows the codes
//   SetTextAttribute knows.
// - Cursor movement stays inside the window (rows 1-23, columns 1-80). LF also returns
//   the carriage, FF clears the window, BS and DEL move left without erasing, TAB writes
//   at least one space up to the next eighth column.
// - A cursor that something else left on the status rows scrolls the window up a row and
//   puts the status line back before the next byte.
#include "door/local/mirror.h"

#include <cstdio>
#include <cstring>
#include <span>

#include "console/ui.h"
#include "door/local/mirror_parser.h"
#include "door/local/statusline.h"
#include "door/local/window_backlog.h"
#include "door/state.h"

namespace {

constexpr int kEsc = 27;
constexpr int kLastRow = 23;

// PC colour (low three bits) to the ANSI colour digit, and the received digit back.
constexpr char kPcToAnsi[] = "04261537";
constexpr int kAnsiToPcFore[8] = {0x00, 0x04, 0x02, 0x06, 0x01, 0x05, 0x03, 0x07};
constexpr int kAnsiToPcBack[8] = {0x00, 0x40, 0x20, 0x60, 0x10, 0x50, 0x30, 0x70};

// ---- The local window ----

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

// ---- Parameters ----

// The numbers of the parameter bytes; an empty number is 0.
struct Params {
  int value[64];
  int count = 0;
  bool ends_with_separator = false;
};

Params parse(const MirrorParams& in) {
  Params out;
  int v = 0;
  for (int i = 0; i < in.length; ++i) {
    if (in.bytes[i] == ';') {
      if (out.count < 64) out.value[out.count++] = v;
      v = 0;
      out.ends_with_separator = true;
    } else {
      v = v * 10 + (in.bytes[i] - '0');
      if (v > 9999) v = 9999;
      out.ends_with_separator = false;
    }
  }
  // One number more than separators: "31;" is 31 and 0.
  if (out.count < 64) out.value[out.count++] = v;
  return out;
}

// The first number of the parameters.
int count_of(const MirrorParser& m) { return parse(m.params).value[0]; }

// ---- Actions ----
//
// An action is what a byte does in a state. The parser is already in the transition's
// next state when the action runs, so an action may send it elsewhere (collect does, when
// the parameters are full).
using Action = void (*)(MirrorParser&, uint8_t);

void ignore(MirrorParser&, uint8_t) {}

// Ground.
void print(MirrorParser&, uint8_t c) { UIPutc(c); }
void bell(MirrorParser&, uint8_t) {
  if (ui.backend) ui.backend->bell();
}
void backspace(MirrorParser&, uint8_t) { UIPutc(8); }
void tab(MirrorParser&, uint8_t) {
  do UIPutc(' ');
  while ((UICursorColumn() - 1) % 8 != 0);
}
void line_feed(MirrorParser&, uint8_t) {
  UIPutc(10);
  UIPutc(13);
}
void form_feed(MirrorParser&, uint8_t) { clear_window(); }
void carriage_return(MirrorParser&, uint8_t) { UIPutc(13); }

// Escape: an ESC that starts no sequence is shown.
void show_escape(MirrorParser&, uint8_t) { UIPutc(kEsc); }
void show_escape_and_byte(MirrorParser&, uint8_t c) {
  UIPutc(kEsc);
  UIPutc(c);
}
void begin_parameters(MirrorParser& m, uint8_t) { m.params.length = 0; }

// CSI entry and parameters.
void collect(MirrorParser& m, uint8_t c) {
  if (m.params.length == MirrorParams::kCapacity) {
    m.state = MirrorState::kGround;  // too long to be a sequence we know
    return;
  }
  m.params.bytes[m.params.length++] = static_cast<char>(c);
}

// The finals without parameters.
void up_one(MirrorParser&, uint8_t) { move_by(-1, 0); }
void down_one(MirrorParser&, uint8_t) { move_by(1, 0); }
void forward_one(MirrorParser&, uint8_t) { move_by(0, 1); }
void back_one(MirrorParser&, uint8_t) { move_by(0, -1); }
void home(MirrorParser&, uint8_t) { UICursorMove(1, 1); }
void erase_line(MirrorParser&, uint8_t) {
  UIFill(UICursorRow(), UICursorColumn(), UICursorRow(), 80, ' ', 0x07);
}
void save_cursor(MirrorParser& m, uint8_t) {
  m.saved_row = UICursorRow();
  m.saved_col = UICursorColumn();
}
void restore_cursor(MirrorParser& m, uint8_t) { move_cursor(m.saved_row, m.saved_col); }

// The finals with parameters.
void cursor_up(MirrorParser& m, uint8_t) { move_by(-count_of(m), 0); }
void cursor_down(MirrorParser& m, uint8_t) { move_by(count_of(m), 0); }
void cursor_forward(MirrorParser& m, uint8_t) { move_by(0, count_of(m)); }
void cursor_back(MirrorParser& m, uint8_t) { move_by(0, -count_of(m)); }
void cursor_position(MirrorParser& m, uint8_t) {
  Params p = parse(m.params);
  if (p.ends_with_separator) return;  // "r;" without a column
  move_cursor(p.value[0], p.count > 1 ? p.value[1] : 1);
}
void erase_display(MirrorParser& m, uint8_t) {
  if (count_of(m) == 2) clear_window();
}
void set_rendition(MirrorParser& m, uint8_t) {
  Params p = parse(m.params);
  for (int i = 0; i < p.count; ++i) {
    int attr = SetTextAttribute(ui.UIBack * 16 + ui.UIFore, p.value[i]);
    ui.UIBack = attr >> 4;
    ui.UIFore = attr & 0x0F;
  }
}
void report_restores(MirrorParser& m, uint8_t c) {
  if (count_of(m) == 6) restore_cursor(m, c);
}

// ---- The state tables ----

// Bytes first-last (inclusive) run `action` and leave the parser in `next`.
struct Transition {
  int first, last;
  Action action;
  MirrorState next;
};

using enum MirrorState;

// clang-format off
constexpr Transition kGroundTable[] = {
    {0x00, 0x06, print, kGround},
    {0x07, 0x07, bell, kGround},
    {0x08, 0x08, backspace, kGround},
    {0x09, 0x09, tab, kGround},
    {0x0a, 0x0a, line_feed, kGround},
    {0x0b, 0x0b, print, kGround},
    {0x0c, 0x0c, form_feed, kGround},
    {0x0d, 0x0d, carriage_return, kGround},
    {0x0e, 0x1a, print, kGround},
    {0x1b, 0x1b, ignore, kEscape},
    {0x1c, 0x7e, print, kGround},
    {0x7f, 0x7f, backspace, kGround},
    {0x80, 0xff, print, kGround},
};

constexpr Transition kEscapeTable[] = {
    {0x00, 0x1a, show_escape_and_byte, kGround},
    {0x1b, 0x1b, show_escape, kEscape},  // the new ESC may start a sequence
    {0x1c, 0x5a, show_escape_and_byte, kGround},
    {'[', '[', begin_parameters, kCsiEntry},
    {0x5c, 0xff, show_escape_and_byte, kGround},
};

// ESC [ and then at once a final byte, or the first digit.
constexpr Transition kCsiEntryTable[] = {
    {0x00, 0x2f, ignore, kGround},
    {'0', '9', collect, kCsiParam},
    {':', '@', ignore, kGround},
    {'A', 'A', up_one, kGround},
    {'B', 'B', down_one, kGround},
    {'C', 'C', forward_one, kGround},
    {'D', 'D', back_one, kGround},
    {'E', 'E', ignore, kGround},
    {'F', 'F', home, kGround},
    {'G', 'G', ignore, kGround},
    {'H', 'H', home, kGround},
    {'I', 'J', ignore, kGround},
    {'K', 'K', erase_line, kGround},
    {'L', 'r', ignore, kGround},
    {'s', 's', save_cursor, kGround},
    {'t', 't', ignore, kGround},
    {'u', 'u', restore_cursor, kGround},
    {'v', 0xff, ignore, kGround},
};

// Digits and ';' until the final byte; every final ends the sequence.
constexpr Transition kCsiParamTable[] = {
    {0x00, 0x2f, ignore, kGround},
    {'0', '9', collect, kCsiParam},
    {':', ':', ignore, kGround},
    {';', ';', collect, kCsiParam},
    {'<', '@', ignore, kGround},
    {'A', 'A', cursor_up, kGround},
    {'B', 'B', cursor_down, kGround},
    {'C', 'C', cursor_forward, kGround},
    {'D', 'D', cursor_back, kGround},
    {'E', 'E', ignore, kGround},
    {'F', 'F', cursor_position, kGround},
    {'G', 'G', ignore, kGround},
    {'H', 'H', cursor_position, kGround},
    {'I', 'I', ignore, kGround},
    {'J', 'J', erase_display, kGround},
    {'K', 'l', ignore, kGround},
    {'m', 'm', set_rendition, kGround},
    {'n', 'n', report_restores, kGround},
    {'o', 0xff, ignore, kGround},
};
// clang-format on

struct StateTable {
  MirrorState state;
  std::span<const Transition> transitions;
};

// In the order of MirrorState.
constexpr StateTable kStates[] = {
    {kGround, kGroundTable},
    {kEscape, kEscapeTable},
    {kCsiEntry, kCsiEntryTable},
    {kCsiParam, kCsiParamTable},
};

// Every state's ranges follow one another from 0 to 255 with no gap or overlap.
constexpr bool tables_are_whole() {
  if (std::size(kStates) != kMirrorStateCount) return false;
  for (int s = 0; s < kMirrorStateCount; ++s) {
    if (kStates[s].state != static_cast<MirrorState>(s)) return false;
    int next = 0;
    for (const Transition& t : kStates[s].transitions) {
      if (t.first != next || t.last < t.first || t.action == nullptr) return false;
      next = t.last + 1;
    }
    if (next != 256) return false;
  }
  return true;
}
static_assert(tables_are_whole(), "each state's table covers every byte once, in state order");

// What every byte does in every state, copied from the tables when compiling.
struct TransitionIndex {
  struct Entry {
    Action action;
    MirrorState next;
  };
  Entry of[kMirrorStateCount][256];
  constexpr TransitionIndex() : of() {
    for (int s = 0; s < kMirrorStateCount; ++s)
      for (const Transition& t : kStates[s].transitions)
        for (int c = t.first; c <= t.last; ++c) of[s][c] = {t.action, t.next};
  }
};
constexpr TransitionIndex kIndex;

// Runs byte `c` through the table of `state`. Most bytes are text: their action is
// called directly, so that it is inlined, rather than through the pointer.
void step(MirrorParser& m, MirrorState state, uint8_t c) {
  const TransitionIndex::Entry& t = kIndex.of[static_cast<int>(state)][c];
  m.state = t.next;
  if (t.action == print)
    print(m, c);
  else
    t.action(m, c);
}

}  // namespace

void LocalPutch(int c) {
  if (window_behind()) {
    const char byte = static_cast<char>(c & 0xFF);
    window_append(&byte, 1);
    return;
  }
  leave_status_rows();
  step(td.mirror, td.mirror.state, static_cast<uint8_t>(c & 0xFF));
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
// when the buffer does not hold one whose parameters fit.
size_t whole_sequence(const unsigned char* p, size_t n) {
  if (n < 4 || p[0] != kEsc || p[1] != '[' || !bindigit(p[2])) return 0;
  size_t k = 3;
  while (k < n && (bindigit(p[k]) || p[k] == ';')) ++k;
  if (k >= n || k - 2 > static_cast<size_t>(MirrorParams::kCapacity) || p[k] == kEsc) return 0;
  return k + 1;
}

// A whole sequence at once: its parameters as the byte-by-byte parse collects them, then
// its final byte through the parameters' table.
void run_sequence(const unsigned char* p, size_t len) {
  leave_status_rows();
  MirrorParser& m = td.mirror;
  m.params.length = static_cast<int>(len - 3);
  std::memcpy(m.params.bytes, p + 2, len - 3);
  step(m, kCsiParam, p[len - 1]);
}

}  // namespace

void LocalWrite(const char* s, size_t n) {
  if (window_behind()) {
    window_append(s, n);
    return;
  }
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  size_t i = 0;
  while (i < n) {
    const bool ground = td.mirror.state == MirrorState::kGround;
    if (ground && kPlain.plain[p[i]]) {
      size_t run = 1;
      while (i + run < n && kPlain.plain[p[i + run]]) ++run;
      leave_status_rows();
      UIWrite(p + i, run);
      i += run;
    } else if (size_t len = ground ? whole_sequence(p + i, n - i) : 0) {
      run_sequence(p + i, len);
      i += len;
    } else {
      LocalPutch(p[i++]);
    }
  }
}

void LocalPuts(const char* s) {
  if (window_behind()) {
    window_append(s, std::strlen(s));
    return;
  }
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
