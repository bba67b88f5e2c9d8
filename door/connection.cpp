/*
 * Plays a caller from memory: pushed bytes queue up and are handed out once their time comes,
 * until the line hangs up.
 */
#include "door/connection.h"

namespace {
bool available(const CaptureConnection& c) {
  if (c.incoming.empty()) return false;
  // Only the front entry's time is tested, so it holds back everything behind it.
  return !c.clock || c.incoming.front().at_ms <= c.clock();
}
}  // namespace

bool CaptureConnection::carrier() {
  if (hung_up) return false;
  if (hang_up_after_input && incoming.empty()) hung_up = true;
  return !hung_up;
}

bool CaptureConnection::char_waiting() { return !hung_up && available(*this); }

int CaptureConnection::get_char() {
  if (!char_waiting()) return -1;
  int c = incoming.front().ch;
  incoming.pop_front();
  return c;
}

void CaptureConnection::push(const std::string& text, int64_t at_ms) {
  for (unsigned char c : text) incoming.push_back({c, at_ms});
}
