// Messages that break between words, for the tools' text windows.
//
// A conio window wraps its output at its right edge whatever is there, so a message wider
// than the window breaks inside a word ("Press a" / "ny key"). wrap_words puts the line
// breaks at spaces instead.
#pragma once

#include <string>
#include <string_view>

namespace console {

// `text` with `line_break` in place of the space before each word that would reach the
// last column of a window `width` columns wide; the first line starts at the cursor's
// `column` (1-based). A word longer than a whole line is cut where the line ends. The
// text's own line feeds and carriage returns start a new line at column 1.
std::string wrap_words(std::string_view text, int width, int column = 1,
                       std::string_view line_break = "\r\n");

}  // namespace console
