// The daily news: zorvnews.txt holds today's entries under the day of the month on which
// it was started; zorvold.txt is a copy of it as it stood before the last change of day.
// Both are DOS text files in the game directory.
#pragma once

#include <string>

inline constexpr const char* kNewsFile = "zorvnews.txt";
inline constexpr const char* kOldNewsFile = "zorvold.txt";

// 1 when the news file was started on another day of the month than today, else 0. A
// missing file is created for today (and 0 returns).
int open_news();

// Today's news becomes yesterday's; the news file starts anew with today's day.
int reset_news();

// Appends one entry: `string` is a whole line ending with "\n", written as it is (it is
// data, never a format).
int write_news(const std::string& string);

// Shows the news file `name` (kNewsFile or kOldNewsFile), pausing every 19 entries; a
// file without entries shows "Sorry no News yet today".
int read_news(const std::string& name);
