// Test fixture for the door layer: a headless local screen with scripted keys, a caller
// on a capturing connection, and a fake clock, all reset before each test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include "console/screen.h"
#include "console/ui.h"
#include "door/clock.h"
#include "door/exit.h"
#include "door/line/connection.h"
#include "door/state.h"
#include "door/testing/capture_connection.h"
#include "door/testing/fake_clock.h"

class DoorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_door_state();
    UIReset();
    reset_exit_routines();
    set_clock(&clock);
    ui.backend = &local;
    local.clock = [this] { return clock.now_ms; };
    caller.clock = [this] { return clock.now_ms; };
    td.timeon_ms = clock.now_ms;
  }
  void TearDown() override {
    set_clock(nullptr);
    ui.backend = nullptr;
    td.connection = nullptr;
    reset_exit_routines();
  }

  // Puts the door in remote mode with the caller on the capturing connection.
  void remote(long baud = 2400) {
    td.TDBaudRate = baud;
    td.connection = &caller;
  }

  // Runs `body`; returns the exit code when it ended the program, nothing when it returned.
  std::optional<int> run(const std::function<void()>& body) {
    try {
      body();
    } catch (const ProgramEnded& end) {
      return end.code;
    }
    return std::nullopt;
  }

  // Local keys, each waiting from `at_ms` of the test's clock on (0: at once).
  void keys(std::initializer_list<int> codes, int64_t at_ms = 0) {
    for (int code : codes) local.push_key(code, at_ms);
  }
  void type(const std::string& text, int64_t at_ms = 0) {
    for (unsigned char c : text) local.push_key(c, at_ms);
  }

  // The characters of a local row (1-based) without its trailing blanks.
  static std::string row(int r) {
    std::string text = ui.screen.row_text(r);
    return text.erase(text.find_last_not_of(' ') + 1);
  }
  static int attr(int r, int c) { return ui.screen.at(r, c).attr; }
  static int cursor_row() { return UICursorRow(); }
  static int cursor_col() { return UICursorColumn(); }

  // What the caller has received, and forgetting it.
  const std::string& sent() const { return caller.sent; }
  void clear_sent() { caller.sent.clear(); }

  console::HeadlessBackend local;
  CaptureConnection caller;
  FakeClock clock{1700000000};
};
