#include "records/text_file.h"

#include <cstdio>

#include "records/record_file.h"

std::string from_dos_text(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == 0x1A) break;
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    out.push_back(c);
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
    if (nl == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, nl - start));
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
