// The colours and screen areas that every screen of zorvcfg shares: the prompt area at
// the bottom (rows 22-25) where entries are typed and messages shown, and the two-line
// help area of the editors.
#pragma once

#include <cstddef>
#include <string>

#include "records/field.h"

namespace cfg {

// PC text colours.
constexpr int kBlack = 0, kBlue = 1, kRed = 4, kLightGrey = 7, kYellow = 14, kWhite = 15;

// Makes (left, top, right, bottom) the window and sets its colours.
void use_window(int left, int top, int right, int bottom, int fore, int back);

// Yellow on light grey for the selected row, yellow on blue for the others.
void row_colours(bool selected);

// Clears the prompt area in black on light grey, ready for a prompt.
void open_prompt();
// Clears the prompt area in white on blue.
void close_prompt();
// Shows `text` in the prompt area, broken between words, waits for a key, and clears the
// area again.
void notice(const std::string& text);

// The notice of a save that failed: the file, the reason (`err`), and that the old file
// and the changes are both kept, so the sysop can mend the cause and save again.
std::string failed_save_text(const std::string& path, const std::string& err);

// The editors' help: `first` in black on light grey from row 23, then `line24` in red
// at the start of row 24, the rest of that row cleared.
void show_help(const char* first, const std::string& line24);

// The text of a record field as a terminated string, for a "%s" of cprintf.
template <size_t N>
std::string shown(const char (&field)[N]) {
  return std::string(field_text(field));
}

// `text` for a cell of `width` characters: as it is when it fits, else "..." and its end,
// which for a path is where the file's name is.
std::string end_in(const std::string& text, size_t width);

// Writes a stored text as its glyphs (conio::cputs_glyphs), filled with blanks to `width`:
// no byte of it moves the cursor.
void put_stored(const std::string& text, size_t width = 0);

// One key code: a character, or 0 and then the scan code for a key without one. Ctrl-C
// and Ctrl-\ are never given: they leave the program without saving (console/leave_keys.h),
// asking first when something is unsaved (unsaved_changes.h).
int key_code();
// One whole key: a character, or console::key::kScan + the scan code.
int whole_key_code();

}  // namespace cfg
