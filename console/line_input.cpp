#include "console/line_input.h"

#include <utility>

#include "console/conio.h"
#include "console/keys.h"

namespace console {

namespace {

bool is_text(int key, bool digits_only) {
  if (digits_only) return key >= '0' && key <= '9';
  return is_printable(key);
}

// Blanks the character left of the cursor, which may be the last cell of the row above
// when the line has wrapped. A character scrolled out of the top of the window is only
// taken back, not erased.
void erase_last() {
  const int x = conio::wherex(), y = conio::wherey();
  const int width = conio::state.right - conio::state.left + 1;
  if (x > 1) {
    conio::gotoxy(x - 1, y);
    conio::putch(' ');
    conio::gotoxy(x - 1, y);
  } else if (y > 1) {
    conio::gotoxy(width, y - 1);
    conio::putch(' ');  // wraps to (1, y), never scrolls: row y - 1 is not the last
    conio::gotoxy(width, y - 1);
  }
}

void take_back(std::string& line, LineOptions::Backspace how) {
  switch (how) {
    case LineOptions::Backspace::kBackAndClear:
      conio::putch('\b');
      if (!line.empty()) line.pop_back();
      conio::clreol();
      break;
    case LineOptions::Backspace::kEraseLast:
      if (line.empty()) break;
      line.pop_back();
      erase_last();
      break;
  }
}

void end_line(bool full, LineOptions::Enter how) {
  switch (how) {
    case LineOptions::Enter::kLineStart:
      if (!full) conio::putch('\r');
      break;
    case LineOptions::Enter::kNextRow:
      conio::putch('\r');
      conio::putch('\n');
      break;
  }
}

}  // namespace

LineOptions zorvcfg_entry(size_t max_chars, bool digits_only, std::function<int()> read_key) {
  LineOptions options;
  options.max_chars = max_chars;
  options.digits_only = digits_only;
  options.backspace = LineOptions::Backspace::kBackAndClear;
  options.bell_when_full = false;
  options.enter = LineOptions::Enter::kLineStart;
  options.read_key = std::move(read_key);
  return options;
}

LineOptions questry_line(size_t max_chars, std::function<int()> read_key) {
  LineOptions options;
  options.max_chars = max_chars;
  options.digits_only = false;
  options.backspace = LineOptions::Backspace::kEraseLast;
  options.bell_when_full = true;
  options.enter = LineOptions::Enter::kNextRow;
  options.read_key = std::move(read_key);
  return options;
}

std::string read_line(const LineOptions& options) {
  std::string line;
  for (;;) {
    const int key = options.read_key();
    if (key == key::Enter) break;
    if (is_backspace(key)) {
      take_back(line, options.backspace);
    } else if (is_text(key, options.digits_only)) {
      if (line.size() < options.max_chars) {
        line.push_back(static_cast<char>(key));
        conio::putch(key);
      } else if (options.bell_when_full) {
        conio::putch('\a');
      }
    }
  }
  end_line(line.size() >= options.max_chars, options.enter);
  return line;
}

}  // namespace console
