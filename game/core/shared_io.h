// Small operations every game screen uses: the clock text, screen files and number input.
#pragma once

#include <cstdint>
#include <string>

// Reads the clock into g.now_time ("%2d:%02d%s", 12-hour) and g.sound_on (8:00-21:59).
int what_is_the_time();
// Reads the date into g.now_date (day of the month) and g.all_date ("%02d/%02d/%d").
void read_the_date();

// Sends a screen file to the caller unchanged; a missing file ends the call. In the
// accessible mode the screen is named by one line instead (show_place_line).
int Display_ans(const std::string& path);

// The line that names the place the screen file `path` shows (game/core/place_names.h),
// between line breaks.
void show_place_line(const std::string& path);

// A screen file of the current directory, .ans with ANSI or .asc without, found
// whatever the case of its name.
std::string screen_file(const std::string& base);

// A file of the current directory by a fixed name, found whatever the case of its name.
std::string find_screen(const std::string& name);

// Shows the screen file `base` (.ans or .asc, as screen_file picks) to the caller.
int show_screen(const std::string& base);

// A line of at most size - 1 characters as a number, kept to 16 bits (0 when not one).
int get_int(int size);
// A line of at most 10 characters as a signed 32-bit number (0 when not one). Compare it
// with gold through can_pay (game/core/gold.h): a negative amount is more than any balance.
std::int32_t get_long();
// A line of at most 10 characters as a float; 0 when not a finite number.
float get_float();

// A line of at most size - 1 characters that other callers will see (an alias, mail, a
// talk line, news): printable characters only, control bytes and ESC are dropped as
// they are typed (colour codes with '~' stay). Use it, not TDGets, for every such text.
std::string get_text(int size);

// Waits for one key and returns it folded to upper case.
int get_key_upper();

// The rule of 79 characters "=*=*...=" under the hills' status line and a bank's title.
extern const char* const kStarRule;
