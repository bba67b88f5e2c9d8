// Reading the game's shared data files, where a file that is there but cannot be read
// must never pass for one that does not exist yet: treating an unreadable player file as
// "no players" would replace it with one record at the exit.
#pragma once

#include <string>
#include <string_view>

#include "records/record_file.h"

// Reads the file at `path`: true with its bytes; false when there is no such file (what
// that means is the caller's to decide). A file that exists but cannot be opened or read
// ends the program through fatal_file_error with `message` for the caller.
bool read_game_file(const std::string& path, std::string& bytes, std::string_view message);

// The same for a DOS text file (mail, news, talk wall): its text with "\n" line ends.
bool read_game_text(const std::string& path, std::string& text, std::string_view message);

// Ends the program for a game file that could not be read (`result` kMissing or
// kFailed) through fatal_file_error. One that is there but cannot be read during
// start-up also leaves every file as it is: the exit writes nothing.
[[noreturn]] void game_file_failed(FileRead result, std::string_view message, std::string_view why,
                                   int pause_ms = 0);
