/*
 * Carries bytes from take() to get() through two indexes that are equal when the ring is empty.
 * One slot stays unused, so a full ring can be told from an empty one.
 */
#include "door/line/receive_ring.h"

namespace {
uint16_t next(uint16_t i) { return static_cast<uint16_t>((i + 1) % ReceiveRing::kSize); }
}  // namespace

void ReceiveRing::take(uint8_t byte) {
  if (honour_xon_xoff && (byte == kXoff || byte == kXon)) {
    paused_.store(byte == kXoff, std::memory_order_release);
    return;
  }
  paused_.store(false, std::memory_order_release);
  uint16_t head = head_.load(std::memory_order_relaxed);
  if (next(head) == tail_.load(std::memory_order_acquire)) {
    dropped.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  buf_[head] = byte;
  // Published after the byte is stored, so a get() that sees the new head also sees the byte.
  head_.store(next(head), std::memory_order_release);
}

int ReceiveRing::get() {
  uint16_t tail = tail_.load(std::memory_order_relaxed);
  if (tail == head_.load(std::memory_order_acquire)) return -1;
  int byte = buf_[tail];
  tail_.store(next(tail), std::memory_order_release);
  return byte;
}

void ReceiveRing::reset() {
  head_.store(0);
  tail_.store(0);
  paused_.store(false);
}
