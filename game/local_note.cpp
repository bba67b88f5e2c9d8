#include "game/local_note.h"

#include <cstdio>

#include "console/screen.h"
#include "console/ui.h"
#include "door/connection_stdio.h"
#include "door/state.h"

namespace {

bool caller_on_standard_output() {
  return td.connection != nullptr && dynamic_cast<StdioConnection*>(td.connection) != nullptr;
}

// The sysop's screen is a terminal the door draws on (not cells in memory only).
bool local_screen_is_a_terminal() {
  return ui.backend != nullptr && dynamic_cast<console::HeadlessBackend*>(ui.backend) == nullptr;
}

void show_on_local_screen(std::string_view text) {
  for (char c : text) {
    if (c == '\n') UIPutc(10);
    UIPutc(c == '\n' ? 13 : static_cast<unsigned char>(c));
  }
  UIRefresh();
}

}  // namespace

void local_note(std::string_view text) {
  if (caller_on_standard_output() || local_screen_is_a_terminal()) {
    show_on_local_screen(text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}
