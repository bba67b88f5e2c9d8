// The caller's Enter arrives as CR, CR LF, CR NUL or a lone LF, whatever his terminal
// sends: each is one key 13.
#pragma once

class EnterKey {
 public:
  // The key that received byte `c` makes, or -1 when it is the second byte of a CR pair.
  int key(unsigned char c) {
    const bool pair_of_cr = after_cr_ && (c == '\0' || c == '\n');
    after_cr_ = c == '\r';
    if (pair_of_cr) return -1;
    return c == '\n' ? '\r' : c;
  }

 private:
  bool after_cr_ = false;  // the last byte was a CR: an LF or NUL now is its pair
};
