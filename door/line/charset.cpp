#include "door/line/charset.h"

#include <array>
#include <memory>

#include "console/screen.h"
#include "door/clock.h"
#include "door/exit.h"
#include "door/line/comm.h"
#include "door/startup/startup.h"
#include "door/state.h"

namespace {

// ---- CP437 out as UTF-8 ----------------------------------------------------------------

// The bytes that stay themselves on a UTF-8 line: printable ASCII, and the controls the
// door and its screens give a meaning, the ones the local mirror acts on: the bell,
// backspace, tab, line feed, form feed (the plain-text clear screen), carriage return,
// ESC (every ANSI sequence) and delete (a backspace on the local screen). Every other
// byte below 0x20 is one of CP437's picture glyphs (the screens' sun at 0x0F, the arrows,
// the card suits; NUL a blank): a UTF-8 terminal would take it for a control and draw
// nothing, and the rest of the row would stand a column to the left of the sysop's.
constexpr bool stays_itself(unsigned char b) {
  switch (b) {
    case 0x07:
    case 0x08:
    case 0x09:
    case 0x0A:
    case 0x0C:
    case 0x0D:
    case 0x1B:
    case 0x7F: return true;
    default: return b >= 0x20 && b < 0x7F;
  }
}

// The UTF-8 bytes of each CP437 character that is not sent as it is; all lie in the Basic
// Multilingual Plane, so each takes 2 or 3 bytes.
struct Utf8Glyph {
  char bytes[3];
  int size;
};

Utf8Glyph utf8_of(char32_t u) {
  std::string bytes;
  console::append_utf8(bytes, u);
  Utf8Glyph g{};
  g.size = static_cast<int>(bytes.copy(g.bytes, sizeof g.bytes));
  return g;
}

const std::array<Utf8Glyph, 256>& glyphs() {
  static const std::array<Utf8Glyph, 256> table = [] {
    std::array<Utf8Glyph, 256> t{};
    for (int c = 0; c < 0x100; ++c)
      if (!stays_itself(static_cast<unsigned char>(c)))
        t[c] = utf8_of(console::cp437_to_unicode(static_cast<uint8_t>(c)));
    return t;
  }();
  return table;
}

void append_utf8(std::string& out, const char* data, size_t n) {
  const std::array<Utf8Glyph, 256>& table = glyphs();
  for (size_t i = 0; i < n; ++i) {
    const auto b = static_cast<unsigned char>(data[i]);
    if (stays_itself(b)) {
      out += static_cast<char>(b);
    } else {
      const Utf8Glyph& g = table[b];
      out.append(g.bytes, static_cast<size_t>(g.size));
    }
  }
}

bool all_itself(const char* data, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (!stays_itself(static_cast<unsigned char>(data[i]))) return false;
  return true;
}

// ---- typed UTF-8 back into CP437 -------------------------------------------------------

constexpr char kUnknown = '?';

// The CP437 byte of a character typed as a multi-byte sequence. Only 0x80-0xFF count:
// CP437's picture glyphs below 0x20 and the house at 0x7F are control codes on the line
// (a typed U+266A would otherwise be a carriage return), and an over-long form of an
// ASCII character is no ASCII character.
char cp437_of_typed(char32_t u) {
  int c = console::unicode_to_cp437(u);
  return c >= 0x80 ? static_cast<char>(c) : kUnknown;
}

// The number of continuation bytes after a lead byte; -1 for a byte that cannot start a
// character (a stray continuation byte, C0/C1, F5-FF).
int continuation_bytes(unsigned char b) {
  if (b >= 0xC2 && b <= 0xDF) return 1;
  if (b >= 0xE0 && b <= 0xEF) return 2;
  if (b >= 0xF0 && b <= 0xF4) return 3;
  return -1;
}

// ---- the probe -------------------------------------------------------------------------

// A cursor-position request, U+00E2 (a with circumflex, CP437 0x83; two bytes in UTF-8,
// both of them printable in CP437 and Latin-1 and neither a C1 control code, and one
// column wide in every locale), another request.
constexpr char kProbe[] = "\033[6n\xC3\xA2\033[6n";
constexpr int kAnswerBytes = 2 * 8;  // two answers such as ESC [ 2 4 ; 8 0 R
// How long the two answers may take: a second, and the time the probe and its answers
// take on the wire at the caller's speed (ten bits a byte).
int64_t probe_wait_ms() {
  const long bits = 10L * (static_cast<long>(sizeof kProbe - 1) + kAnswerBytes);
  return 1000 + (td.TDBaudRate > 0 ? bits * 1000 / td.TDBaudRate : 0);
}

struct CursorAt {
  int row = 0, col = 0;
};

// Reads an answer ESC [ row ; col R; anything else the caller sends is passed over.
bool read_cursor_report(int64_t deadline, CursorAt& at) {
  int state = 0;  // 0 before ESC, 1 after ESC, 2 in the row, 3 in the column
  int row = 0, col = 0;
  for (int c; (c = remote_char_before(deadline)) != -1;) {
    if (c == 27) {
      state = 1;
    } else if (state == 1) {
      state = c == '[' ? 2 : 0;
      row = col = 0;
    } else if (state == 2 && c >= '0' && c <= '9') {
      row = row * 10 + (c - '0');
    } else if (state == 2 && c == ';') {
      state = 3;
    } else if (state == 3 && c >= '0' && c <= '9') {
      col = col * 10 + (c - '0');
    } else if (state == 3 && c == 'R') {
      at = {row, col};
      return true;
    } else {
      state = 0;
    }
    if (row > 9999 || col > 9999) state = 0;
  }
  return false;
}

}  // namespace

std::string cp437_to_utf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  append_utf8(out, text.data(), text.size());
  return out;
}

void Utf8Connection::write(const char* data, size_t n) {
  if (all_itself(data, n)) return inner_.write(data, n);
  out_.clear();
  append_utf8(out_, data, n);
  inner_.write(out_.data(), out_.size());
}

void Utf8Connection::take_byte(unsigned char b) {
  if (missing_ > 0) {
    if ((b & 0xC0) == 0x80) {
      code_ = (code_ << 6) | (b & 0x3F);
      if (--missing_ == 0) ready_ += cp437_of_typed(code_);
      return;
    }
    // The sequence broke off: it counts as one unknown character, and this byte starts
    // afresh.
    missing_ = 0;
    ready_ += kUnknown;
  }
  if (b < 0x80) {
    ready_ += static_cast<char>(b);
    return;
  }
  const int more = continuation_bytes(b);
  if (more < 0) {
    ready_ += kUnknown;
    return;
  }
  missing_ = more;
  code_ = b & (0x3F >> more);
}

void Utf8Connection::take_input() {
  while (ready_.empty() && inner_.char_waiting()) {
    const int c = inner_.get_char();
    if (c < 0) break;
    take_byte(static_cast<unsigned char>(c));
  }
}

bool Utf8Connection::char_waiting() {
  take_input();
  return !ready_.empty();
}

int Utf8Connection::get_char() {
  take_input();
  if (ready_.empty()) return -1;
  const auto c = static_cast<unsigned char>(ready_.front());
  ready_.erase(0, 1);
  return c;
}

int TDDetectUTF8() {
  if (!remote_mode()) return 0;
  drop_typed_ahead();
  TDCommPuts(kProbe);
  const int64_t deadline = clock_now().monotonic_ms() + probe_wait_ms();
  CursorAt before, after;
  const bool answered = read_cursor_report(deadline, before) && read_cursor_report(deadline, after);
  const bool utf8 = answered && after.row == before.row && after.col - before.col == 1;
  // Backspace, space, backspace over each column the character took: one on a UTF-8
  // terminal, two on a CP437 one (and so when no answer told which). It goes out with the
  // opening screen: a write of its own would wait on a telnet line for the caller's
  // delayed acknowledgement before the screen could follow.
  TDCommPuts(utf8 ? "\b \b" : "\b \b\b \b");
  return utf8 ? 1 : 0;
}

int TDSelectCharset(int ansi) {
  bool utf8 = td.charset == "UTF8";
  if (td.charset == "AUTO") utf8 = ansi && TDDetectUTF8();
  if (!utf8 || !td.connection) return utf8 ? 1 : 0;
  td.resources.charset = std::make_unique<Utf8Connection>(*td.connection);
  td.connection = td.resources.charset.get();
  return 1;
}
