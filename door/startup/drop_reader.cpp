/*
 * Finds a drop file, reads it as lines or as a fixed number of bytes, and converts its fields. A
 * file must first be there, then open, then be long enough, and each step has its own message that
 * ends start-up. DropLines::load instead returns false, so that its caller, such as the
 * configuration reader, words the failure itself.
 */
#include "door/startup/drop_reader.h"

#include <sys/stat.h>

#include <cstdio>

#include "door/startup/startup_error.h"
#include "door/state.h"
#include "records/install_files.h"
#include "records/text_file.h"

namespace {

constexpr size_t kLineMax = 255;  // the 256-byte line area less its terminating zero
constexpr size_t kDetailMax = 80;

uint64_t leading_number(const std::string& s, bool& negative) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  negative = false;
  // Steps over either sign, but only a minus sets the flag.
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  uint64_t value = 0;  // wraps modulo 2^64, which keeps every lower 16 or 32 bits exact
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) value = value * 10 + (s[i] - '0');
  // Two's complement negation in unsigned arithmetic: -1 becomes all one bits and is still -1 when
  // cut to a narrower width.
  return negative ? ~value + 1 : value;
}

[[noreturn]] void fail_with(const char* pattern, const std::string& shown) {
  startup_fail(startup_message(pattern, shown));
}

// The path of a drop file, or the end of start-up when it is not there.
std::string existing_drop_file(const std::string& name) {
  std::string path = drop_file_path(name);
  if (!FileExists(path)) fail_with("\376 ERROR: %s not found!\a\a\n", drop_file_shown(name));
  return path;
}

}  // namespace

std::string upper_ascii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Keeps the low 16 bits: 65537 gives 1 and 40000 gives -25536.
int16_t drop_number16(const std::string& s) {
  bool negative;
  return static_cast<int16_t>(static_cast<uint16_t>(leading_number(s, negative)));
}

int32_t drop_number32(const std::string& s) {
  bool negative;
  return static_cast<int32_t>(static_cast<uint32_t>(leading_number(s, negative)));
}

std::string drop_text(const std::string& s) { return s.substr(0, kDetailMax); }

std::string StripSpaces(const std::string& s) {
  size_t first = s.find_first_not_of(' ');
  // A text of blanks only has no first position, and substr would throw on it.
  if (first == std::string::npos) return "";
  size_t last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DropLines::load(const std::string& path) {
  std::string text;
  if (!read_text_file(path, text)) return false;
  lines_ = split_lines(text);
  for (std::string& l : lines_)
    if (l.size() > kLineMax) l.resize(kLineMax);
  return true;
}

const std::string& DropLines::line(int n) const {
  // fail_with does not return, so the index below is in range.
  if (n < 1 || n > count()) fail_with("\376 Error reading file: %s!\n\a\a", shown_);
  return lines_[n - 1];
}

namespace {

bool named_by_drop_option(const std::string& name) {
  // td.drop_file is also empty when --drop named a directory; the search then goes through
  // td.doorfilepath.
  return !td.drop_file.empty() && upper_ascii(name) != "USERS";
}

}  // namespace

std::string drop_file_path(const std::string& name) {
  return named_by_drop_option(name) ? td.drop_file : find_install_file(td.doorfilepath, name);
}

std::string drop_file_shown(const std::string& name) {
  return upper_ascii(named_by_drop_option(name) ? td.drop_file : td.doorfilepath + name);
}

DropLines open_drop_file(const std::string& name) {
  std::string path = existing_drop_file(name);
  DropLines lines(drop_file_shown(name));
  if (!lines.load(path)) fail_with("\376 ERROR opening file: %s!\a\a\n", lines.shown());
  return lines;
}

std::string read_drop_record(const std::string& name, size_t size) {
  std::string path = existing_drop_file(name);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) fail_with("\376 ERROR opening file: %s!\a\a\n", drop_file_shown(name));
  std::string bytes(size, '\0');
  size_t got = std::fread(bytes.data(), 1, size, f);
  std::fclose(f);
  // A longer file is accepted, as the rest is not read; a shorter one would leave zero bytes that
  // look like data.
  if (got < size) fail_with("\376 Error reading file: %s!\n\a\a", drop_file_shown(name));
  return bytes;
}
