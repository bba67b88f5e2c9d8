#include "console/leave_keys.h"

#include <vector>

#include "console/conio.h"

namespace console {

bool confirm_leaving(int (*read_key)()) {
  const std::vector<uint8_t> screen = conio::save_screen();
  const conio::ConioState before = conio::state;
  const int x = conio::wherex(), y = conio::wherey();

  conio::window(1, 25, 80, 25);
  conio::textcolor(0);                      // black
  conio::textbackground(7);                 // on light grey, as the tools' help rows
  conio::cprintf("%-79s", kLeaveQuestion);  // not 80: the last cell would scroll the row
  conio::clreol();
  const int answer = read_key();
  if (answer == 0) read_key();  // a key without a character: its scan code is no answer

  conio::restore_screen(screen);
  conio::state = before;
  conio::gotoxy(x, y);
  return answer == 'Y' || answer == 'y';
}

}  // namespace console
