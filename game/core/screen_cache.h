// The screen files of a visit, kept as read (DOS text made into text) and as the caller
// gets them, so that a screen shown again goes out at once instead of after a fresh read
// of its file and its line ends made again.
//
// A screen is held by its path, with the size and modification time its file had when it
// was read: while the file keeps both it is not read again; a file changed on disk (a new
// size or time) is read anew. The status is taken before the read, so a change made while
// the file is read shows at the next look.
#pragma once

#include <map>
#include <string>

#include "records/record_file.h"

// A screen as held: its text, and the caller's copy of it once made.
struct HeldScreen {
  std::string text;
  std::string made;  // the text with its line ends made (make_line_ends); empty until then
};

class ScreenCache {
 public:
  // The screen file at `path`, read when it is not held or has changed since: kRead with
  // `screen` pointing at it (valid until the next call for the same path), or the result
  // and `err` of a read that failed (read_text_into), which keeps nothing.
  FileRead get(const std::string& path, HeldScreen*& screen, std::string* err = nullptr);

 private:
  struct Entry {
    long long size = 0, modified_ns = 0;
    HeldScreen screen;
  };
  std::map<std::string, Entry> screens_;
};
