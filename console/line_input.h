// The bounded line input of zorvcfg and questry, typed into the current conio window.
//
// One loop for both tools: keys are read until Enter; Backspace (8, or 127 from today's
// terminals) takes the last character back; a character that may stand in a text is taken
// and echoed while the line has room; every other key, and every key without a character
// (arrows, function keys), is ignored. What the sysop sees around that differs between the
// two tools, and each keeps its own look through the options:
//
// |                    | zorvcfg's entries (cfg/line_input.h)  | questry's lines              |
// |--------------------|---------------------------------------|------------------------------|
// | backspace          | one column back, the rest cleared     | the last character erased    |
// |                    | (also on an empty line)               | where it is, across a wrap   |
// | a key past the end | ignored                               | rings the bell               |
// | Enter              | back to the window's left edge; a     | to the start of the next row |
// |                    | full line takes it unechoed           |                              |
// | text               | any character, or digits only         | any character                |
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace console {

struct LineOptions {
  // What Backspace shows.
  enum class Backspace {
    kBackAndClear,  // the cursor one column back and the rest of the window's row cleared
    kEraseLast,     // the last character blanked where it stands, on the row above after a
                    // wrap; nothing at all on an empty line
  };
  // Where Enter leaves the cursor.
  enum class Enter {
    kLineStart,  // the window's left edge (a carriage return), but where it is on a full line
    kNextRow,    // the start of the next row (carriage return and line feed)
  };

  size_t max_chars = 0;      // the most characters the line holds
  bool digits_only = false;  // only 0-9 are text; otherwise console::is_printable
  Backspace backspace = Backspace::kBackAndClear;
  bool bell_when_full = false;  // a character past max_chars rings the bell (else: ignored)
  Enter enter = Enter::kLineStart;
  // Where the keys come from: whole key codes (1-255, 256 + scan code). The tool's own key
  // read, which ends its run when no key can come any more.
  std::function<int()> read_key;
};

// zorvcfg's entries (left column of the table above), of at most `max_chars` characters.
LineOptions zorvcfg_entry(size_t max_chars, bool digits_only, std::function<int()> read_key);

// questry's lines (right column of the table above), of at most `max_chars` characters.
LineOptions questry_line(size_t max_chars, std::function<int()> read_key);

// Reads one line as `options` say, echoing it at the cursor in the current window
// (wrapping and scrolling inside it); returns what was typed.
std::string read_line(const LineOptions& options);

}  // namespace console
