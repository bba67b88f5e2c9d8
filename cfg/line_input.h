// The bounded line input of every zorvcfg entry, typed into the current window: the
// console's line input (console/line_input.h) with zorvcfg's look.
#pragma once

#include <string>

namespace cfg {

// What an entry accepts.
enum class Accept { kText, kDigits };

// Reads one line of at most `lenght` - 1 characters, echoing what is typed in the current
// window. Backspace (8, or 127 from today's terminals) takes back the last character and
// clears the rest of the line; Enter (13) ends the entry. With the line full, only
// Backspace and Enter count. Keys without a character (arrows, function keys: 0 and a
// scan code) and other control codes are not text and are ignored; so is anything but a
// digit when `accept` is kDigits.
// Returns 0 when nothing was typed (`string` is left as it was), else puts the line into
// `string` and returns 1.
int gets_col(std::string& string, int lenght, Accept accept = Accept::kText);

// Shows `prompt` in the prompt area, then reads an entry with gets_col in the input window
// (left, 24, right, 25), the cursor shown; the prompt area is cleared again afterwards.
// The cursor is left shown: the caller hides it once it has used the entry.
// Returns what gets_col returned.
int ask(const std::string& prompt, int left, int right, int lenght, Accept accept,
        std::string& text);

}  // namespace cfg
