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

// How many LFs `text` holds, found with memchr (a line is tens of bytes, so the calls are few).
size_t line_ends_in(std::string_view text) {
  size_t count = 0;
  if (text.empty()) return 0;  // its data may be null, which memchr may not be given
  const char* at = text.data();
  const char* const end = at + text.size();
  while (const void* hit = std::memchr(at, '\n', static_cast<size_t>(end - at))) {
    ++count;
    at = static_cast<const char*>(hit) + 1;
  }
  return count;
}

// Calls `take` with each line of `text` as split_lines finds it.
template <class Take>
void for_each_line(std::string_view text, Take take) {
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    std::string_view line = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
    // CRs before a line end belong to it ("a\r\r\n" is the line "a"): written back, a line
    // ending in a CR would lose it, and a line of only a CR would come back empty, which
    // in the mail file ends a message.
    while (line.ends_with('\r')) line.remove_suffix(1);
    take(line);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
}

}  // namespace

std::string from_dos_text(std::string_view bytes) {
  // A Ctrl-Z ends the text; each CR directly before a LF is dropped.
  std::string out(bytes.substr(0, text_end(bytes)));
  out.resize(strip_dos_text(out.data(), out.size(), out.size()));
  return out;
}

std::string to_dos_text(std::string_view text) {
  // The stretches between two LFs are copied whole; a CR goes before each LF without one.
  std::string out;
  out.reserve(text.size() + line_ends_in(text));
  size_t from = 0;
  for (size_t nl; (nl = text.find('\n', from)) != std::string_view::npos; from = nl + 1) {
    out.append(text.data() + from, nl - from);
    if (nl == 0 || text[nl - 1] != '\r') out.push_back('\r');
    out.push_back('\n');
  }
  out.append(text.substr(from));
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
  for_each_line(text, [&lines](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

std::vector<std::string_view> line_views(std::string_view text) {
  std::vector<std::string_view> lines;
  lines.reserve(line_ends_in(text) + 1);
  for_each_line(text, [&lines](std::string_view line) { lines.push_back(line); });
  return lines;
}

void append_dos_line(std::string& out, std::string_view line) {
  // A line holds no LF and ends with no CR, so its line end needs its CR.
  out.append(line);
  out.append("\r\n");
}

void append_dos_lines(std::string& out, std::string_view text) {
  // Each line end grows by its CR, and a last line without one gains CR LF.
  out.reserve(out.size() + text.size() + line_ends_in(text) + 2);
  for_each_line(text, [&out](std::string_view line) { append_dos_line(out, line); });
}

std::string dos_lines(std::string_view text) {
  std::string out;
  append_dos_lines(out, text);
  return out;
}

std::string_view after_first_line(std::string_view text) {
  const size_t nl = text.find('\n');
  return nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
}

bool append_text_file(const std::string& path, std::string_view text) {
  return Env::current().append_file(path, to_dos_text(text)) == 0;
}

bool write_text_file(const std::string& path, std::string_view text, std::string* err) {
  return write_file_atomic(path, to_dos_text(text), err);
}
