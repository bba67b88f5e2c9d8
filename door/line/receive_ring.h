// The 1024-byte receive ring of a serial line, with the XON/XOFF rules of its receiver.
//
// One producer (the receive thread) calls take(); one consumer (the door) calls get().
// Each index is written by one side only and is atomic, so no lock is needed.
//
// XON (11h) and XOFF (13h) from the other side, while honoured, are never stored: XOFF
// pauses the door's transmitter, XON, or any other byte, lets it go on.
//
// A full ring (1023 unread bytes) drops the new bytes and counts them. The alternative,
// holding them back in the device, would also hold back an XON behind them while the
// door waits to send, and the line would hang until carrier drops.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

class ReceiveRing {
 public:
  static constexpr size_t kSize = 1024;
  static constexpr uint8_t kXon = 0x11;
  static constexpr uint8_t kXoff = 0x13;

  // Producer: one received byte.
  void take(uint8_t byte);
  // Consumer: the next byte 0-255, or -1 when the ring is empty.
  int get();
  // True when a byte is waiting.
  bool waiting() const {
    return head_.load(std::memory_order_acquire) != tail_.load(std::memory_order_relaxed);
  }
  // True while the other side has sent XOFF.
  bool paused() const { return paused_.load(std::memory_order_acquire); }
  // Empties the ring and ends a pause (only while no producer runs).
  void reset();

  // Whether XON/XOFF are honoured (tx_xon); set before the producer starts.
  bool honour_xon_xoff = true;
  // Bytes dropped because the ring was full.
  std::atomic<uint64_t> dropped{0};

 private:
  uint8_t buf_[kSize] = {};
  std::atomic<uint16_t> head_{0};    // where the producer stores the next byte (eibuff)
  std::atomic<uint16_t> tail_{0};    // the next byte to read (sibuff)
  std::atomic<bool> paused_{false};  // tx_xonoff
};
