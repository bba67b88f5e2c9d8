#include "records/text_file.h"

#include <algorithm>
#include <cstring>

#include "records/env.h"
#include "records/record_file.h"

namespace {

// Drops each CR directly before a LF from bytes[0, end) in place, moving whole stretches
// between two CRs at once; returns the new length. `size` bytes were read, `end` of them
// come before a Ctrl-Z.
size_t strip_dos_text(char* bytes, size_t end, size_t size) {
  size_t from = 0, to = 0;
  while (from < end) {
    const void* hit = std::memchr(bytes + from, '\r', end - from);
    const size_t cr = hit ? static_cast<size_t>(static_cast<const char*>(hit) - bytes) : end;
    std::memmove(bytes + to, bytes + from, cr - from);
    to += cr - from;
    if (cr == end) break;
    if (!(cr + 1 < size && bytes[cr + 1] == '\n')) bytes[to++] = '\r';
    from = cr + 1;
  }
  return to;
}

size_t text_end(std::string_view bytes) { return std::min(bytes.find('\x1a'), bytes.size()); }

}  // namespace

std::string from_dos_text(std::string_view bytes) {
  // A Ctrl-Z ends the text; each CR directly before a LF is dropped.
  std::string out(bytes.substr(0, text_end(bytes)));
  out.resize(strip_dos_text(out.data(), out.size(), out.size()));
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
  return read_text(path, text) == FileRead::kRead;
}

FileRead read_text(const std::string& path, std::string& text, std::string* err) {
  std::string read;
  const FileRead result = read_text_into(path, read, err);
  if (result == FileRead::kRead) text = std::move(read);
  return result;
}

FileRead read_text_into(const std::string& path, std::string& buffer, std::string* err) {
  const FileRead result = read_file_into(path, buffer, err);
  // The text is made in the buffer it was read into, without a second copy.
  if (result == FileRead::kRead)
    buffer.resize(strip_dos_text(buffer.data(), text_end(buffer), buffer.size()));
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
  return Env::current().append_file(path, to_dos_text(text)) == 0;
}

bool write_text_file(const std::string& path, std::string_view text, std::string* err) {
  return write_file_atomic(path, to_dos_text(text), err);
}
