#include "records/text_file.h"

#include <algorithm>

#include <cstdio>

#include "records/record_file.h"

std::string from_dos_text(std::string_view bytes) {
  // A Ctrl-Z ends the text; each CR directly before a LF is dropped. Whole stretches
  // between two CRs are copied at once.
  const size_t end = std::min(bytes.find('\x1a'), bytes.size());
  std::string out;
  out.reserve(end);
  size_t from = 0;
  while (from < end) {
    size_t cr = bytes.find('\r', from);
    if (cr >= end) cr = end;
    out.append(bytes.data() + from, cr - from);
    if (cr == end) break;
    if (!(cr + 1 < bytes.size() && bytes[cr + 1] == '\n')) out.push_back('\r');
    from = cr + 1;
  }
  return out;
}

std::string to_dos_text(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n' && (i == 0 || text[i - 1] != '\r')) out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

bool read_text_file(const std::string& path, std::string& text) {
  std::string bytes;
  if (!read_whole_file(path, bytes)) return false;
  text = from_dos_text(bytes);
  return true;
}

FileRead read_text(const std::string& path, std::string& text, std::string* err) {
  std::string bytes;
  const FileRead result = read_file(path, bytes, err);
  if (result == FileRead::kRead) text = from_dos_text(bytes);
  return result;
}

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    std::string_view line = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
    // CRs before a line end belong to it ("a\r\r\n" is the line "a"): written back, a line
    // ending in a CR would lose it, and a line of only a CR would come back empty, which
    // in the mail file ends a message.
    while (line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

bool append_text_file(const std::string& path, std::string_view text) {
  std::FILE* f = std::fopen(path.c_str(), "ab");
  if (!f) return false;
  std::string bytes = to_dos_text(text);
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

bool write_text_file(const std::string& path, std::string_view text, std::string* err) {
  return write_file_atomic(path, to_dos_text(text), err);
}
