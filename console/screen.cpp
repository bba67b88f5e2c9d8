// The cell screen and the scripted (headless) backend.
#include "console/screen.h"

namespace console {

std::string Screen::row_text(int row) const {
  std::string text(kCols, ' ');
  for (int col = 1; col <= kCols; ++col) text[col - 1] = static_cast<char>(at(row, col).ch);
  return text;
}

// Only the front key is looked at, so one held back also delays those queued after it, even if
// their time has come.
bool HeadlessBackend::key_waiting() {
  if (keys.empty()) return false;
  const int64_t at_ms = keys.front().at_ms;
  return at_ms == 0 || !clock || clock() >= at_ms;
}

int HeadlessBackend::read_key() {
  if (!key_waiting()) return -1;
  const int code = keys.front().code;
  keys.pop_front();
  return code;
}

void HeadlessBackend::push_text(const std::string& text) {
  // Without the cast, 0x82 would be queued as -126 instead of 130 where char is signed.
  for (char c : text) push_key(static_cast<unsigned char>(c));
}

}  // namespace console
