#include "cfg/line_input.h"

#include "cfg/screen_areas.h"
#include "console/conio.h"
#include "console/line_input.h"

namespace cfg {

int gets_col(std::string& string, int lenght, Accept accept) {
  console::LineOptions options;
  options.max_chars = lenght > 1 ? static_cast<size_t>(lenght - 1) : 0;
  options.digits_only = accept == Accept::kDigits;
  options.backspace = console::LineOptions::Backspace::kBackAndClear;
  options.enter = console::LineOptions::Enter::kLineStart;
  const std::string typed = console::read_line(options);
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
