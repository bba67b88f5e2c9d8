// The local window's backlog: bytes of what the caller received that the local mirror has
// not drawn yet.
//
// Drawing a big screen on the window costs more processor time than sending it. While the
// caller's line is busy the door sends first and keeps the window's copy here; it is
// drawn in slices between the key checks of the next key wait when a terminal shows the
// window, and, when nothing shows it (headless), only once something looks at the local
// screen. While the backlog holds bytes, everything the mirror is given joins its end, so
// the window gets every byte in the order the caller did and ends up with the same cells.
#pragma once

#include <cstddef>
#include <string>

struct WindowBacklog {
  std::string bytes;  // what the mirror has yet to draw, from `drawn` on
  size_t drawn = 0;
  bool drawing = false;  // the backlog is being drawn: the mirror draws what it is given
  bool operator==(const WindowBacklog&) const = default;
};

// True while bytes wait to be drawn (and are not being drawn right now).
bool window_behind();
// Bytes for the window to draw later: they join the backlog's end (a backlog that has
// grown very large is drawn first).
void window_keep(const char* s, size_t n);
// Bytes for the window while it is behind: they join the backlog's end.
void window_append(const char* s, size_t n);
// Draws everything that waits. Called by whatever looks at the local screen's cells,
// colours or cursor, and before the screen is shown or given up.
void window_catch_up();
// When a terminal shows the window (or a headless one keeps more than a few big screens):
// draws what waits in slices, looking for a key (the caller's or the sysop's) after each,
// and stops at the first key so that it is answered first. False when nothing is left to
// draw here (all drawn, or nothing shows the window).
bool window_draw_until_key();
