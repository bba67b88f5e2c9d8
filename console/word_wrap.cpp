#include "console/word_wrap.h"

namespace console {

std::string wrap_words(std::string_view text, int width, int column, std::string_view line_break) {
  // The last column stays free: a character written there moves the cursor on to the next
  // row by itself, and the break after it would leave an empty row.
  const size_t room = width > 1 ? static_cast<size_t>(width - 1) : 1;
  std::string out;
  size_t line_start = 0;                                            // where the line begins in out
  size_t taken = column > 1 ? static_cast<size_t>(column - 1) : 0;  // columns before it
  size_t space = std::string::npos;                                 // the line's last space
  const auto break_at = [&](size_t at, size_t length) {
    out.replace(at, length, line_break);
    line_start = at + line_break.size();
    taken = 0;
    space = std::string::npos;
  };
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      out += c;
      line_start = out.size();
      taken = 0;
      space = std::string::npos;
      continue;
    }
    if (c == ' ') space = out.size();
    out += c;
    if (taken + out.size() - line_start <= room) continue;
    if (space != std::string::npos)
      break_at(space, 1);  // the words after the space go to the next line
    else
      break_at(out.size() - 1, 0);  // a word longer than a line: cut before this character
  }
  return out;
}

}  // namespace console
