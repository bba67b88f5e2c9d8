#include "questry/line_input.h"

#include "console/line_input.h"
#include "questry/keyboard.h"

std::string get_line(size_t max_chars) {
  // read_key: the editor's key wait, which ends the run when no key can come
  return console::read_line(console::questry_line(max_chars, read_key));
}
