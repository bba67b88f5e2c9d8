#include "game/core/colour_text.h"

#include <cstdio>

#include "door/door.h"
#include "game/core/colours.h"
#include "game/core/state.h"
#include "records/game_text.h"

namespace {

void pad(int blank, int printed, void (*put)(char)) {
  for (int i = printed; i < blank; ++i) put(' ');
}

void put_file_char(char c) { std::fputc(c, g.stream); }

}  // namespace

int colour_code(char code) {
  const ColourCode* c = find_colour_code(code);
  return c ? c->colour : -1;
}

int file_colour_code(char code) {
  const ColourCode* c = find_colour_code(code);
  if (!c) return -1;
  // "[b;3Xm": bold b adds 8 to the PC colour of ANSI colour X (whose bits run red,
  // green, blue where the PC's run blue, green, red).
  const char* seq = c->sequence;
  int bold = seq[1] == '1' ? 8 : 0;
  int ansi = seq[4] - '0';
  int pc = ((ansi & 1) << 2) | (ansi & 2) | ((ansi & 4) >> 2);
  return pc + bold;
}

namespace {

// The walk of putscol over one string: colour codes set colours, every 21st line feed
// pauses. With `knight_mark` the mark byte prints the newest knight's name, walked
// without it: a name that holds the mark itself prints it as a plain character instead
// of inserting itself again and again. Returns the number of characters printed.
int put_game_string(const std::string& string, bool knight_mark) {
  int lines = 0, printed = 0;
  for (size_t pos = 0; pos < string.size(); ++pos) {
    char c = string[pos];
    if (c == '\n' && ++lines > 20) {
      putscol("   ~&<More>", 2, 0);
      lines = 0;
      TDGetch();
    }
    if (c == '~') {
      if (pos + 1 < string.size()) {
        int colour = colour_code(string[pos + 1]);
        if (colour >= 0) TDSetColor(colour, 0);
      }
      ++pos;
    } else if (c == kKnightMark && knight_mark) {
      put_game_string(g.new_knight, false);
      set_colour(kGreen);
    } else {
      TDPutch(static_cast<unsigned char>(c));
      ++printed;
    }
  }
  return printed;
}

}  // namespace

int putscol(const std::string& string, int newline, int blank) {
  for (int i = 0; i < newline; ++i) TDPutch('\n');
  const int printed = put_game_string(string, true);
  pad(blank, printed, [](char ch) { TDPutch(ch); });
  set_colour(kGreen);
  return 0;
}

int putfcol(const std::string& string, int newline, int blank) {
  for (int i = 0; i < newline; ++i) std::fputc('\n', g.stream);
  int printed = 0;
  for (size_t pos = 0; pos < string.size(); ++pos) {
    char c = string[pos];
    if (c != '~') {
      std::fputc(c, g.stream);
      ++printed;
      continue;
    }
    if (pos + 1 < string.size()) {
      const ColourCode* code = find_colour_code(string[pos + 1]);
      if (g.ansi && code) std::fprintf(g.stream, "\x1b%s", code->sequence);
    }
    ++pos;
  }
  pad(blank, printed, put_file_char);
  if (g.ansi) std::fputs("\x1b[0;32m", g.stream);
  return 0;
}

int mk_blank(const std::string& string) {
  int tildes = 0;
  for (char c : string) tildes += c == '~';
  return 2 * tildes;
}

std::string strip_colour_codes(const std::string& string) {
  std::string out;
  for (size_t i = 0; i < string.size(); ++i) {
    if (string[i] == '~') {
      ++i;
      continue;
    }
    out.push_back(string[i]);
  }
  return out;
}
