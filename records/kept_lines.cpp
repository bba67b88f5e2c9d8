#include "records/kept_lines.h"

#include <algorithm>
#include <cstring>

#include "records/text_file.h"

KeptLines::KeptLines(std::string bytes) : bytes_(std::move(bytes)) {
  // A Ctrl-Z ends the text. The CR of each CR LF is left in the buffer: line_views takes
  // every CR before a line end as part of it, so the lines are those of the text.
  text_size_ = std::min(bytes_.find('\x1a'), bytes_.size());
}

std::vector<std::string_view> KeptLines::lines() const {
  return line_views(std::string_view(bytes_).substr(0, text_size_));
}

size_t KeptLines::next_start(std::string_view line) const {
  // Only the CRs taken off the line come before its LF.
  const size_t end = static_cast<size_t>(line.data() - bytes_.data()) + line.size();
  const void* lf = std::memchr(bytes_.data() + end, '\n', text_size_ - end);
  return lf ? static_cast<size_t>(static_cast<const char*>(lf) - bytes_.data()) + 1 : text_size_;
}

void KeptLines::keep(std::string_view line) {
  // The kept DOS text stays behind every line not yet kept, so they are intact.
  if (overflow_.empty() && in_place_ + line.size() + 2 <= next_start(line)) {
    char* to = bytes_.data() + in_place_;
    std::memmove(to, line.data(), line.size());
    to[line.size()] = '\r';
    to[line.size() + 1] = '\n';
    in_place_ += line.size() + 2;
    return;
  }
  append_dos_line(overflow_, line);
}

std::string_view KeptLines::dos_text() {
  if (!overflow_.empty()) {
    bytes_.resize(in_place_);
    bytes_ += overflow_;
    overflow_.clear();
    in_place_ = bytes_.size();
  }
  return std::string_view(bytes_).substr(0, in_place_);
}
