#include "cfg/line_input.h"

#include "cfg/screen_areas.h"
#include "console/conio.h"
#include "console/keys.h"

namespace cfg {

namespace {

bool is_text(int c, Accept accept) {
  if (accept == Accept::kDigits) return c >= '0' && c <= '9';
  return console::is_printable(c);
}

}  // namespace

int gets_col(std::string& string, int lenght, Accept accept) {
  std::string typed;
  const size_t room = lenght > 1 ? static_cast<size_t>(lenght - 1) : 0;
  for (;;) {
    const int c = key_code();
    if (c == 0) {  // a key without a character: its scan code follows
      key_code();
      continue;
    }
    if (c == console::key::Enter) {
      if (typed.size() < room) conio::putch('\r');  // a full line takes Enter unechoed
      break;
    }
    if (console::is_backspace(c)) {
      conio::putch('\b');
      if (!typed.empty()) typed.pop_back();
      conio::clreol();
      continue;
    }
    if (typed.size() >= room || !is_text(c, accept)) continue;
    conio::putch(c);
    typed.push_back(static_cast<char>(c));
  }
  if (typed.empty()) return 0;
  string = typed;
  return 1;
}

int ask(const std::string& prompt, int left, int right, int lenght, Accept accept,
        std::string& text) {
  open_prompt();
  conio::cputs(prompt.c_str());
  conio::cursor_hidden(false);
  use_window(left, 24, right, 25, kWhite, kBlue);
  const int got = gets_col(text, lenght, accept);
  close_prompt();
  return got;
}

}  // namespace cfg
