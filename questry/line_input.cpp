#include "questry/line_input.h"

#include "console/line_input.h"
#include "questry/keyboard.h"

std::string get_line(size_t max_chars) {
  console::LineOptions options;
  options.max_chars = max_chars;
  options.backspace = console::LineOptions::Backspace::kEraseLast;
  options.bell_when_full = true;
  options.enter = console::LineOptions::Enter::kNextRow;
  options.read_key = read_key;  // the editor's key wait, which ends the run when no key can come
  return console::read_line(options);
}
