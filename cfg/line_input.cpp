/*
 * Wraps the console's line reader for zorvcfg's entries: ask sets up the screen around gets_col,
 * which hands over the typed line.
 */
#include "cfg/line_input.h"

#include "cfg/screen_areas.h"
#include "console/conio.h"
#include "console/line_input.h"

namespace cfg {

int gets_col(std::string& string, int lenght, Accept accept) {
  // A lenght of 25 gives room for 24; 1 or less gives 0, so the cast never wraps a negative.
  const size_t room = lenght > 1 ? static_cast<size_t>(lenght - 1) : 0;
  const std::string typed =
      console::read_line(console::zorvcfg_entry(room, accept == Accept::kDigits, whole_key_code));
  if (typed.empty()) return 0;
  string = typed;
  return 1;
}

int ask(const std::string& prompt, int left, int right, int lenght, Accept accept,
        std::string& text) {
  open_prompt();
  conio::cputs(prompt.c_str());
  conio::cursor_hidden(false);
  // Must follow the prompt's output, because gets_col echoes into whichever window is current.
  use_window(left, 24, right, 25, kWhite, kBlue);
  const int got = gets_col(text, lenght, accept);
  close_prompt();
  return got;
}

}  // namespace cfg
