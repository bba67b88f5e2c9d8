// The local mirror's parser state (door/local/mirror.cpp): the state the parser is in
// between two bytes, the parameters of the sequence being read, and the cursor position a
// sequence saved. It lasts between calls, so a sequence may arrive split over many; the
// door's state holds one (td.mirror), so a test's reset starts it afresh.
#pragma once

#include <algorithm>
#include <cstdint>

// The parser's states; each has its table of byte ranges in mirror.cpp.
enum class MirrorState : uint8_t {
  kGround,    // text and control characters
  kEscape,    // after ESC
  kCsiEntry,  // after ESC [
  kCsiParam,  // after ESC [ and a digit: more digits and ';' until the final byte
};
inline constexpr int kMirrorStateCount = 4;

// The parameter bytes (digits and ';') of the sequence being read, parsed at its final
// byte. A sequence with more than kCapacity of them is abandoned.
struct MirrorParams {
  static constexpr int kCapacity = 252;
  char bytes[kCapacity] = {};
  int length = 0;

  // Equal with the same parameters (what lies past them is left over from earlier ones).
  bool operator==(const MirrorParams& o) const {
    return length == o.length && std::equal(bytes, bytes + length, o.bytes);
  }
};

struct MirrorParser {
  MirrorState state = MirrorState::kGround;
  MirrorParams params;
  int saved_row = 1, saved_col = 1;  // ESC [ s saves, ESC [ u and ESC [ 6 n restore
  bool operator==(const MirrorParser&) const = default;
};
