// A DOS text file's lines, some of them kept and the rest dropped, the kept ones made DOS
// text again in the buffer the file was read into.
//
// The mail purge keeps most of a file of a megabyte or more. Its kept lines come back as
// the bytes they were read as (a line and its CR LF), so they are moved down over the
// dropped ones in place: no second buffer of the file's size, whose fresh pages cost as
// much as writing the file. A line that would grow past the start of the next line (a lone
// LF, or a last line without a line end, gains a CR) sends it and every later kept line to
// a second buffer instead.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class KeptLines {
 public:
  // `bytes`: a DOS text file as read (read_file). Its lines are those of split_lines on
  // its text (from_dos_text).
  explicit KeptLines(std::string bytes);
  KeptLines(const KeptLines&) = delete;
  KeptLines& operator=(const KeptLines&) = delete;

  // The lines, as views into the buffer (line_views): a line stays readable until it or
  // a later line is kept.
  std::vector<std::string_view> lines() const;

  // Keeps `line`, one of lines(). REQUIRES: it comes after every line kept before.
  void keep(std::string_view line);

  // The kept lines as DOS text: what write_text_file writes for them, each followed by "\n".
  std::string_view dos_text();

 private:
  // Where the line after `line` starts in the buffer (the end of the text after the last).
  size_t next_start(std::string_view line) const;

  std::string bytes_;
  size_t text_size_ = 0;  // the bytes before a Ctrl-Z
  size_t in_place_ = 0;   // bytes of kept DOS text at the start of bytes_
  std::string overflow_;  // the kept lines that did not fit in place, in order
};
