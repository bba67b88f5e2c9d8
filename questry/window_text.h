// Text in the current conio window, as the editor's screens write it.
//
// conio's own output takes a line feed as "one row down, same column"; the editor's
// screens and stored texts mean a new line, so here a line feed also returns to the
// window's left edge.
#pragma once

#include <string_view>

// Writes `text` (a stored or typed text, or the program's own) at the cursor.
void put_text(std::string_view text);
// Formats the program's own text (never a stored or typed one) and writes it as put_text.
void put_format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Makes the rectangle the window in colour `fore` on `back` and clears it.
void clear_window(int left, int top, int right, int bottom, int fore, int back);
