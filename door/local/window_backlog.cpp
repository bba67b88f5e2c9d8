#include "door/local/window_backlog.h"

#include <poll.h>

#include <algorithm>

#include "console/ui.h"
#include "door/local/local_console.h"
#include "door/local/mirror.h"
#include "door/state.h"

namespace {

// About a tenth of a millisecond of drawing: a key waits no longer than that for its turn.
constexpr size_t kSliceBytes = 32 * 1024;
// A headless window that nothing looks at would keep every screen of the visit: past this
// it is drawn between key checks as a shown one is, so it holds a few big screens at most.
constexpr size_t kHeadlessKept = 4 * 1024 * 1024;
// And past this (keys that never stop coming) it is drawn at once.
constexpr size_t kMostKept = 4 * kHeadlessKept;

WindowBacklog& backlog() { return td.window; }

size_t left_to_draw() { return backlog().bytes.size() - backlog().drawn; }

// Draws at most `most` bytes of the backlog; forgets it once all of it is drawn.
void draw(size_t most) {
  WindowBacklog& b = backlog();
  const size_t n = std::min(left_to_draw(), most);
  b.drawing = true;  // the mirror draws these instead of adding them to the end
  LocalWrite(b.bytes.data() + b.drawn, n);
  b.drawing = false;
  b.drawn += n;
  if (left_to_draw() == 0) {
    b.bytes.clear();  // the room stays for the next screen
    b.drawn = 0;
  }
}

// A key that may be waiting on either side, looked at without drawing the screen (as
// UIKeyPressed would). A terminal's keyboard is only polled: reading it through the screen
// library after every slice would cost more than the slice.
bool key_waiting() {
  if (td.connection != nullptr && td.connection->char_waiting()) return true;
  if (ui.backend == nullptr) return false;
  const int fd = ui.backend->input_fd();
  if (fd < 0) return ui.backend->key_waiting();
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;
}

}  // namespace

bool window_behind() { return !backlog().drawing && left_to_draw() > 0; }

void window_keep(const char* s, size_t n) {
  // A cursor that something left on the status rows makes the first byte put the status
  // line back, with the time of that moment: such a screen is drawn now.
  if (!window_behind() && UICursorRow() >= 24) {
    LocalWrite(s, n);
    return;
  }
  if (left_to_draw() + n > kMostKept) window_catch_up();
  // Room for a few screens at once: growing a megabyte at a time would copy what is kept,
  // and the room's pages are used again screen after screen.
  std::string& bytes = backlog().bytes;
  if (bytes.size() + n > bytes.capacity())
    bytes.reserve(std::max(bytes.size() + n, 2 * kHeadlessKept));
  window_append(s, n);
}

void window_append(const char* s, size_t n) { backlog().bytes.append(s, n); }

void window_catch_up() {
  if (window_behind()) draw(left_to_draw());
}

bool window_draw_until_key() {
  if (!local_console_is_shown() && left_to_draw() <= kHeadlessKept) return false;
  while (window_behind()) {
    draw(kSliceBytes);
    if (key_waiting()) return window_behind();
  }
  return false;
}
