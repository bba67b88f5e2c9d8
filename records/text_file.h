// DOS text files: mail, news, talk wall, bulletins, ball texts, screens, door and drop files.
//
// Reading: CR LF and a lone LF are one line end, a Ctrl-Z byte ends the file.
// Writing: every line end goes to disk as CR LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "records/record_file.h"

// The text of DOS text bytes, with "\n" for each line end, cut at the first Ctrl-Z.
std::string from_dos_text(std::string_view bytes);

// The DOS bytes of a text: each "\n" becomes CR LF (a CR already before it is kept once).
std::string to_dos_text(std::string_view text);

// Reads a DOS text file; false when it cannot be opened.
bool read_text_file(const std::string& path, std::string& text);
// The same, telling a missing file from one that cannot be read (records/record_file.h).
FileRead read_text(const std::string& path, std::string& text, std::string* err = nullptr);
// The same in `buffer`'s own storage, kept for the next file (read_file_into).
FileRead read_text_into(const std::string& path, std::string& buffer, std::string* err = nullptr);

// The lines of a DOS text file, without their line ends; a line never ends with a CR
// (the CRs before a line end, or at the end of the text, are taken as part of it), so
// lines written back with write_text_file read back the same.
std::vector<std::string> split_lines(std::string_view text);
// The same lines as views into `text`, which must outlive them: one vector, no string per
// line, for a file of thousands of lines that is only read or copied.
std::vector<std::string_view> line_views(std::string_view text);

// Appends the DOS bytes of one line of split_lines or line_views and its line end: what
// write_text_file writes for the line followed by "\n".
void append_dos_line(std::string& out, std::string_view line);

// The DOS bytes that write_text_file writes for the lines of `text` (split_lines), each
// followed by "\n", made in one pass without the lines themselves.
std::string dos_lines(std::string_view text);
// The same bytes appended to `out`, which grows once.
void append_dos_lines(std::string& out, std::string_view text);

// The text after the first line end of `text` (none without one): the lines after the first.
std::string_view after_first_line(std::string_view text);

// Appends text to a DOS text file, creating it when missing.
bool append_text_file(const std::string& path, std::string_view text);

// Rewrites a DOS text file atomically.
bool write_text_file(const std::string& path, std::string_view text, std::string* err = nullptr);
