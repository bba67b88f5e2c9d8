// A bounded line input with echo in the current conio window: the console's line input
// (console/line_input.h) with questry's look.
//
// Nothing typed can overflow the field the line is meant for: the line holds at most
// `max_chars` characters, and a character past them rings the bell and is not taken.
#pragma once

#include <cstddef>
#include <string>

// Reads one line at the cursor, echoing what is typed (wrapping and scrolling inside the
// window). Characters 32-255 except 127 are taken; Backspace (8 or 127) takes the last one
// back; Enter (13) ends the line and moves the cursor to the start of the next row. Every
// other key, and every key without a character, is ignored.
std::string get_line(size_t max_chars);
