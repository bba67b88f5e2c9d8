#include "door/plain_text.h"

void PlainFilter::pass(const char* s, size_t n, std::string& out) {
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (state == 1) {
      // ESC [ opens a control sequence; ESC and any other byte is a two-byte one.
      state = c == '[' ? 2 : 0;
    } else if (state == 2) {
      // Parameters and intermediates run from 0x20 to 0x3F; the final byte ends it.
      if (c >= 0x40 && c <= 0x7E) state = 0;
    } else if (c == 0x1B) {
      state = 1;
    } else if (!is_box_or_block(c)) {
      out.push_back(static_cast<char>(c));
    }
  }
}
