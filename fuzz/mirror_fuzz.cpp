// The local ANSI mirror on any byte stream, as a caller's screen file or the game sends it.
//
// Checks beyond "no crash": after every byte the cursor is on the 80 x 25 screen, the
// parser's parameters are within their buffer, and the colours are a PC attribute; the
// same stream fed in two pieces (a sequence split over two writes) leaves the same screen.
#include <cstdint>
#include <string>

#include "door/local/mirror.h"
#include "fuzz/fuzz_support.h"

namespace {

DoorRig rig;

void feed(std::string_view bytes) {
  for (char c : bytes) {
    LocalPutch(static_cast<unsigned char>(c));
    FUZZ_CHECK(cursor_on_screen());
    FUZZ_CHECK(td.mirror.params.length >= 0 && td.mirror.params.length <= MirrorParams::kCapacity);
    FUZZ_CHECK(ui.UIFore >= 0 && ui.UIFore <= 15 && ui.UIBack >= 0 && ui.UIBack <= 15);
    FUZZ_CHECK(td.mirror.saved_row >= 1 && td.mirror.saved_row <= console::kRows &&
               td.mirror.saved_col >= 1 && td.mirror.saved_col <= console::kCols);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in = input_of(data, size);
  const size_t split = in.empty() ? 0 : take_byte(in) % (in.size() + 1);

  rig.reset();
  feed(in);
  const console::Screen whole = ui.screen;

  rig.reset();
  feed(in.substr(0, split));
  feed(in.substr(split));
  FUZZ_CHECK(ui.screen == whole);
  return 0;
}
