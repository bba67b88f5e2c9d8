// The screen files of a visit, kept as read (DOS text made into text), so that a screen
// shown again goes to the caller at once instead of after a fresh read of its file.
//
// A screen is held by its path, with the size and modification time its file had when it
// was read: while the file keeps both it is not read again; a file changed on disk (a new
// size or time) is read anew. The status is taken before the read, so a change made while
// the file is read shows at the next look.
#pragma once

#include <map>
#include <string>

#include "records/record_file.h"

class ScreenCache {
 public:
  // The text of the screen file at `path`, read when it is not held or has changed since:
  // kRead with `text` pointing at it (valid until the next call for the same path), or
  // the result and `err` of a read that failed (read_text_into), which keeps nothing.
  FileRead text(const std::string& path, const std::string*& text, std::string* err = nullptr);

 private:
  struct Screen {
    long long size = 0, modified_ns = 0;
    std::string text;
  };
  std::map<std::string, Screen> screens_;
};
