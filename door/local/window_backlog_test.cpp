// The local window drawn after the caller's copy: the cells it ends with are those of a
// window drawn at once, a key comes before the rest of the drawing, and a headless window
// catches up when something looks at it.
#include "door/local/window_backlog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "console/ui.h"
#include "door/input.h"
#include "door/line/comm.h"
#include "door/local/local_console.h"
#include "door/local/statusline.h"
#include "door/output.h"
#include "door/slice.h"
#include "door/startup/startup.h"
#include "door/state.h"
#include "door/testing/door_fixture.h"

namespace {

// About 200 KB of what screen files hold: colours, cursor moves, saves and restores, tabs
// and line ends, so that the slices' borders fall inside sequences and rows.
std::string big_screen() {
  std::string s;
  for (int i = 0; s.size() < 200 * 1024; ++i) {
    s += "\x1b[" + std::to_string(i % 2) + ";3" + std::to_string(i % 8) + ";4" +
         std::to_string((i / 8) % 8) + "m";
    s += "row " + std::to_string(i) + "\t\xb0\xb1\xb2\xdb";
    if (i % 7 == 0) s += "\x1b[s\x1b[5;20Hmid\x1b[u";
    if (i % 11 == 0) s += "\x1b[3A\x1b[12C\x1b[K";
    if (i % 97 == 0) s += "\x1b[2J";
    s += std::string(static_cast<size_t>(i % 70), '=') + "\n";
  }
  return s + "\x1b[1;33;44mEND";
}

struct LocalEnd {
  console::Screen screen;
  int fore, back;
  MirrorParser mirror;
  bool operator==(const LocalEnd&) const = default;
};

class WindowBacklogTest : public DoorFixture {
 protected:
  // The local screen becomes the door's own: a terminal's or a headless one.
  console::HeadlessBackend& own_screen(bool terminal) {
    td.resources.backend = std::make_unique<console::HeadlessBackend>();
    td.resources.backend_is_terminal = terminal;
    ui.backend = td.resources.backend.get();
    return static_cast<console::HeadlessBackend&>(*ui.backend);
  }

  static LocalEnd local_end() { return {ui.screen, ui.UIFore, ui.UIBack, td.mirror}; }

  // What `steps` leaves on the caller's line and the local screen with the test's backend,
  // which draws at once; the door is put back as it was before them.
  std::pair<std::string, LocalEnd> drawn_at_once(const std::function<void()>& steps) {
    remote();
    steps();
    std::pair<std::string, LocalEnd> out{sent(), local_end()};
    clear_sent();
    UIReset();
    td.mirror = MirrorParser{};
    return out;
  }
};

struct LookCase {
  const char* name;
  bool terminal;
  bool cursor_on_status_rows;  // left there before the screen
  std::function<void()> look;  // what looks at the local screen afterwards
};

class LookTest : public WindowBacklogTest, public testing::WithParamInterface<LookCase> {};

// The screen, then the status line and a short answer, as a menu does after its picture.
void screen_then_menu(const std::string& screen, bool cursor_on_status_rows) {
  UpdateStatusLine();
  if (cursor_on_status_rows) UICursorMove(24, 5);
  TDWriteScreen(screen.data(), screen.size());
  UpdateStatusLine();
  TDSetColor(14, 1);
  TDPuts("Enter selection ? >");
  UpdateStatusLine();
}

TEST_P(LookTest, TheWindowEndsAsOneDrawnAtOnce) {
  const LookCase& c = GetParam();
  const std::string screen = big_screen();
  const auto [bytes, cells] = drawn_at_once([&] {
    screen_then_menu(screen, c.cursor_on_status_rows);
    c.look();
  });
  own_screen(c.terminal);
  remote();
  screen_then_menu(screen, c.cursor_on_status_rows);
  // A cursor on the status rows: the status line after the screen waits for the window.
  EXPECT_EQ(window_behind(), !c.cursor_on_status_rows);
  c.look();
  EXPECT_EQ(sent(), bytes);
  EXPECT_FALSE(window_behind());
  EXPECT_TRUE(local_end() == cells);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LookTest,
    testing::Values(LookCase{"TerminalInTheKeyWait", true, false, [] { timeslice(); }},
                    LookCase{"TerminalInAPause", true, false, [] { TDDelay(0); }},
                    LookCase{"TerminalCursorLeftOnTheStatusRows", true, true, [] { timeslice(); }},
                    LookCase{"HeadlessAskedForColours", false, false, [] { TDGetForeground(); }},
                    LookCase{"HeadlessCursorLeftOnTheStatusRows", false, true,
                             [] { TDGetBackground(); }},
                    LookCase{"HeadlessGivenUp", false, false, [] { close_local_console(); }},
                    LookCase{"HeadlessAtTheEnd", false, false, [] { ExitHandler(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A headless window is not drawn by a wait: only when something looks at it.
TEST_F(WindowBacklogTest, AHeadlessWindowWaitsThroughKeyWaits) {
  own_screen(false);
  remote();
  const std::string screen = big_screen();
  TDWriteScreen(screen.data(), screen.size());
  caller.push("k");
  EXPECT_EQ(TDGetch(), 'k');
  timeslice();
  EXPECT_TRUE(window_behind());
}

// The caller types once the first slice is drawn: his key is answered, the answer goes
// out, and only then is the rest drawn, ending as a window drawn at once.
TEST_F(WindowBacklogTest, AKeyTypedDuringTheDrawingIsAnsweredFirst) {
  const std::string screen = big_screen();
  const auto [bytes, cells] = drawn_at_once([&] {
    TDWriteScreen(screen.data(), screen.size());
    UpdateStatusLine();  // as the key wait does
    TDPutch('k');
  });
  own_screen(true);
  remote();
  caller.hold_until([] { return td.window.drawn > 0; });
  caller.push("k");
  TDWriteScreen(screen.data(), screen.size());
  const int key = TDGetch();
  EXPECT_EQ(key, 'k');
  EXPECT_TRUE(window_behind()) << "the key came before the rest of the window";
  TDPutch(key);
  TDCommFlush();
  EXPECT_EQ(sent(), bytes);
  timeslice();
  EXPECT_FALSE(window_behind());
  EXPECT_TRUE(local_end() == cells);
}

}  // namespace
