// Reading the board's drop files and the door configuration file as the door always has:
// DOS text lines (CR LF or LF, Ctrl-Z ends the file), numbers read like C's atoi into the
// width of their target, texts cut to 80 characters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ASCII letters in upper case; every other byte unchanged.
std::string upper_ascii(std::string s);

// The decimal number at the start of `s`: leading blanks skipped, an optional sign, then
// digits up to the first other character; no digits give 0. The value wraps into the
// width of its target as the board's 16-bit or 32-bit integers did.
int16_t drop_number16(const std::string& s);
int32_t drop_number32(const std::string& s);

// `s` cut to the 80 characters a caller detail holds.
std::string drop_text(const std::string& s);

// `s` without leading and trailing spaces.
std::string StripSpaces(const std::string& s);

// True when `path` names an existing file (not a directory).
bool FileExists(const std::string& path);

// The lines of a text file, each without its line end and cut to 255 characters.
class DropLines {
 public:
  // `shown` is the file's name as start-up messages report it.
  explicit DropLines(std::string shown) : shown_(std::move(shown)) {}
  // Reads the file at `path`; false when it cannot be opened.
  bool load(const std::string& path);
  // Line n, counted from 1. Ends start-up with "Error reading file" when the file ends
  // before it.
  const std::string& line(int n) const;
  // Number of lines read.
  int count() const { return static_cast<int>(lines_.size()); }
  const std::string& shown() const { return shown_; }

 private:
  std::string shown_;
  std::vector<std::string> lines_;
};

// The name a drop file in the drop-file directory is reported by: the directory and the
// name in upper case, as the board's sysop knows them from DOS.
std::string drop_file_shown(const std::string& name);

// The path of the drop file `name`: the file --drop named (td.drop_file) when there is one,
// for every file but PCBoard's USERS, which is read beside it; else `name` found in
// td.doorfilepath whatever its letter case.
std::string drop_file_path(const std::string& name);

// Finds `name` in td.doorfilepath whatever its letter case and reads its lines; ends
// start-up with the "not found" or the "opening" message when that fails.
DropLines open_drop_file(const std::string& name);

// Finds `name` in td.doorfilepath and reads its first `size` bytes (a fixed-layout
// record); ends start-up with "not found", "opening" or "Error reading file" (too short).
std::string read_drop_record(const std::string& name, size_t size);
