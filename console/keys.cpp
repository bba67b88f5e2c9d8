// Terminal input to local key codes: two tables (ncurses key numbers and escape
// sequences) and a short loop over a burst of input.
#include "console/keys.h"

#include <curses.h>

#include <cstring>
#include <optional>
#include <string>

#include "console/screen.h"

namespace console {

namespace {

struct CursesKey {
  int curses;
  int code;
};

// Keys that ncurses recognised from the terminal's description.
constexpr CursesKey kCursesKeys[] = {
    {KEY_F(1), key::F1},       {KEY_F(2), key::F1 + 1},
    {KEY_F(3), key::F1 + 2},   {KEY_F(4), key::F1 + 3},
    {KEY_F(5), key::F1 + 4},   {KEY_F(6), key::F1 + 5},
    {KEY_F(7), key::F1 + 6},   {KEY_F(8), key::F1 + 7},
    {KEY_F(9), key::F1 + 8},   {KEY_F(10), key::F10},
    {KEY_F(11), key::F11},     {KEY_F(12), key::F12},
    {KEY_UP, key::Up},         {KEY_DOWN, key::Down},
    {KEY_LEFT, key::Left},     {KEY_RIGHT, key::Right},
    {KEY_HOME, key::Home},     {KEY_END, key::End},
    {KEY_PPAGE, key::PgUp},    {KEY_NPAGE, key::PgDn},
    {KEY_IC, key::Ins},        {KEY_DC, key::Del},
    {KEY_A1, key::Home},       {KEY_A3, key::PgUp},
    {KEY_C1, key::End},        {KEY_C3, key::PgDn},
    {KEY_BTAB, key::ShiftTab}, {KEY_BACKSPACE, key::Backspace},
    {KEY_ENTER, key::Enter},
};

struct Sequence {
  const char* text;  // what follows the ESC
  int code;
};

// Sequences of xterm, VT220, rxvt and the Linux console, for terminals whose description
// lacks them.
constexpr Sequence kSequences[] = {
    {"[A", key::Up},       {"[B", key::Down},     {"[C", key::Right},    {"[D", key::Left},
    {"[H", key::Home},     {"[F", key::End},      {"OA", key::Up},       {"OB", key::Down},
    {"OC", key::Right},    {"OD", key::Left},     {"OH", key::Home},     {"OF", key::End},
    {"OM", key::Enter},    {"[1~", key::Home},    {"[2~", key::Ins},     {"[3~", key::Del},
    {"[4~", key::End},     {"[5~", key::PgUp},    {"[6~", key::PgDn},    {"[7~", key::Home},
    {"[8~", key::End},     {"OP", key::F1},       {"OQ", key::F1 + 1},   {"OR", key::F1 + 2},
    {"OS", key::F1 + 3},   {"[11~", key::F1},     {"[12~", key::F1 + 1}, {"[13~", key::F1 + 2},
    {"[14~", key::F1 + 3}, {"[15~", key::F1 + 4}, {"[17~", key::F1 + 5}, {"[18~", key::F1 + 6},
    {"[19~", key::F1 + 7}, {"[20~", key::F1 + 8}, {"[21~", key::F10},    {"[23~", key::F11},
    {"[24~", key::F12},    {"[[A", key::F1},      {"[[B", key::F1 + 1},  {"[[C", key::F1 + 2},
    {"[[D", key::F1 + 3},  {"[[E", key::F1 + 4},  {"[Z", key::ShiftTab},
};

int curses_key_code(int curses) {
  for (const CursesKey& k : kCursesKeys)
    if (k.curses == curses) return k.code;
  return -1;
}

int sequence_code(const std::string& text) {
  for (const Sequence& s : kSequences)
    if (text == s.text) return s.code;
  return -1;
}

// A typed character: DEL and BS are both backspace; beyond ASCII the terminal gives
// Unicode, which goes back to code page 437 where the code page has the character.
int char_code(int u) {
  if (u == 127 || u == 8) return key::Backspace;
  if (u >= 1 && u < 128) return u;
  if (u >= 128) return unicode_to_cp437(static_cast<char32_t>(u));
  return -1;
}

// The plain ASCII character at `pos`, or -1.
int ascii_at(const std::vector<TermInput>& in, size_t pos) {
  if (pos >= in.size() || in[pos].function_key || in[pos].value < 0 || in[pos].value > 127)
    return -1;
  return in[pos].value;
}

// The sequence starting at `pos` (just after an ESC): "O" + one character, the Linux
// console's "[[" + one character, or "[" + parameter bytes + a final byte. None when the
// burst ends inside it or it is malformed.
std::optional<std::string> sequence_at(const std::vector<TermInput>& in, size_t pos) {
  const int intro = ascii_at(in, pos);
  std::string text(1, static_cast<char>(intro));
  if (intro == 'O' || (intro == '[' && ascii_at(in, pos + 1) == '[')) {
    const size_t last = intro == 'O' ? pos + 1 : pos + 2;
    for (size_t p = pos + 1; p <= last; ++p) {
      if (ascii_at(in, p) < 0) return std::nullopt;
      text += static_cast<char>(ascii_at(in, p));
    }
    return text;
  }
  for (size_t p = pos + 1;; ++p) {
    const int c = ascii_at(in, p);
    if (c < 0x20 || c > 0x7E) return std::nullopt;
    text += static_cast<char>(c);
    if (c >= 0x40) return text;  // the final byte
  }
}

void emit(std::vector<int>& out, int code) {
  if (code > 0) out.push_back(code);
}

// Decodes what follows an ESC at `pos`; returns how many inputs after the ESC it used.
size_t decode_escape(const std::vector<TermInput>& in, size_t pos, std::vector<int>& out) {
  const int c = ascii_at(in, pos);
  if (c == '[' || c == 'O') {
    if (const auto text = sequence_at(in, pos)) {
      const int code = sequence_code(*text);
      if (code > 0 || c == '[') {
        emit(out, code);  // an unknown CSI sequence is dropped whole
        return text->size();
      }
    }
  }
  const int alt = alt_key(c);
  emit(out, alt > 0 ? alt : key::Esc);
  return alt > 0 ? 1 : 0;
}

}  // namespace

int alt_key(int letter) {
  static constexpr const char* kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr int kFirstScan[] = {16, 30, 44};
  if (letter >= 'A' && letter <= 'Z') letter += 'a' - 'A';
  if (letter < 'a' || letter > 'z') return -1;
  for (int r = 0; r < 3; ++r) {
    if (const char* at = std::strchr(kRows[r], letter))
      return key::kScan + kFirstScan[r] + (at - kRows[r]);
  }
  return -1;
}

std::vector<int> decode_keys(const std::vector<TermInput>& input) {
  std::vector<int> out;
  for (size_t i = 0; i < input.size(); ++i) {
    const TermInput& t = input[i];
    if (t.function_key) {
      emit(out, curses_key_code(t.value));
    } else if (t.value == key::Esc) {
      i += decode_escape(input, i + 1, out);
    } else {
      emit(out, char_code(t.value));
    }
  }
  return out;
}

}  // namespace console
