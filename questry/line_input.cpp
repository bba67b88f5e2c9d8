#include "questry/line_input.h"

#include "console/conio.h"
#include "console/keys.h"
#include "questry/keyboard.h"

namespace {

constexpr int kEnter = console::key::Enter;

// Erases the character left of the cursor, which may be the last cell of the row above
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

}  // namespace

std::string get_line(size_t max_chars) {
  std::string line;
  for (;;) {
    const int key = read_key();
    if (key == kEnter) break;
    if (console::is_backspace(key)) {
      if (!line.empty()) {
        line.pop_back();
        erase_last();
      }
    } else if (console::is_printable(key)) {
      if (line.size() < max_chars) {
        line.push_back(static_cast<char>(key));
        conio::putch(key);
      } else {
        conio::putch('\a');
      }
    }
  }
  conio::putch('\r');
  conio::putch('\n');
  return line;
}
