#include "cfg/line_input.h"

#include "cfg/screen_areas.h"
#include "console/conio.h"

namespace cfg {

namespace {

constexpr int kBackspace = 8, kDelete = 127, kEnter = 13;

bool is_text(int c, Accept accept) {
  if (accept == Accept::kDigits) return c >= '0' && c <= '9';
  return c >= 32 && c != kDelete && c <= 255;
}

}  // namespace

int gets_col(std::string& string, int lenght, Accept accept) {
  std::string typed;
  const size_t room = lenght > 1 ? static_cast<size_t>(lenght - 1) : 0;
  for (;;) {
    int c = key_code();
    if (c == 0) {  // a key without a character: its scan code follows
      key_code();
      continue;
    }
    if (c == kDelete) c = kBackspace;
    if (c == kEnter) {
      if (typed.size() < room) conio::putch('\r');  // a full line takes Enter unechoed
      break;
    }
    if (c == kBackspace) {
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

}  // namespace cfg
