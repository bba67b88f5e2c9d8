/*
 * Plays scripted input to the door, each character once the test's clock reaches its time; polling
 * the line also releases held input and brings about the hang-up.
 */
#include "door/testing/capture_connection.h"

namespace {
bool available(const CaptureConnection& c) {
  if (c.incoming.empty()) return false;
  return !c.clock || c.incoming.front().at_ms <= c.clock();
}
}  // namespace

void CaptureConnection::hold_until(std::function<bool()> ready,
                                   std::function<void(int64_t)> released) {
  hold_ready_ = std::move(ready);
  hold_released_ = std::move(released);
}

void CaptureConnection::release_when_ready() {
  if (!hold_ready_ || !hold_ready_()) return;
  hold_ready_ = nullptr;
  const int64_t now = clock ? clock() : 0;
  // Held times count from the release: 200 released at 3000 becomes 3200.
  for (const Incoming& in : held) incoming.push_back({in.ch, in.at_ms + now});
  held.clear();
  if (hold_released_) hold_released_(now);
}

bool CaptureConnection::carrier() {
  if (hung_up) return false;
  release_when_ready();
  // A hold still pending keeps the line up, since its input is yet to come.
  if (hang_up_after_input && incoming.empty() && !hold_ready_) hung_up = true;
  return !hung_up;
}

bool CaptureConnection::char_waiting() {
  release_when_ready();
  return !hung_up && available(*this);
}

int CaptureConnection::get_char() {
  if (!char_waiting()) return -1;
  int c = incoming.front().ch;
  incoming.pop_front();
  return c;
}

void CaptureConnection::push(const std::string& text, int64_t at_ms) {
  for (unsigned char c : text) incoming.push_back({c, at_ms});
}
