// The daily news: zorvnews.txt holds today's entries under the day of the month on which
// it was started; zorvold.txt is a copy of it as it stood before the last change of day.
// Both are DOS text files in the game directory.
#pragma once

#include <string>

inline constexpr const char* kNewsFile = "zorvnews.txt";
inline constexpr const char* kOldNewsFile = "zorvold.txt";

// 1 when the news file was started on another day of the month than today, else 0. A
// missing file is created for today (and 0 returns); with several callers at once it is
// left to the roll-over, which makes it under the game lock (and 1 returns).
int open_news();

// Today's news becomes yesterday's; the news file starts anew with today's day. With
// several callers at once it is one change under the game lock (roll_news_over); when the
// lock is not had in time the news stays as it is, for the next node to roll over.
int reset_news();

// The roll-over as one change of the shared files, for a caller that holds the game lock
// (the daily maintenance, reset_news): reads the news file as it is now and rolls it over
// only when it was not started today, so a second call the same day changes nothing. A
// missing file is started for today. Writes nothing to the caller. False with `why` when a
// file could not be read or written: yesterday's file is then old or new and today's as it
// was, so the next call makes the same roll-over again.
bool roll_news_over(std::string& why);

// Appends one entry: `string` is a whole line ending with "\n", written as it is (it is
// data, never a format). With several callers at once under the game lock; an entry that
// waits longer than the lock allows is left out (the sysop's log says so).
int write_news(const std::string& string);

// Shows the news file `name` (kNewsFile or kOldNewsFile), pausing every 19 entries; a
// file without entries shows "Sorry no News yet today".
int read_news(const std::string& name);
