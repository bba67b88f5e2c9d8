// Test fixture for the door layer: a headless local screen with scripted keys, a caller
// on a capturing connection, and a fake clock, all reset before each test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "console/screen.h"
#include "console/ui.h"
#include "door/clock.h"
#include "door/connection.h"
#include "door/exit.h"
#include "door/state.h"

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

  console::HeadlessBackend local;
  CaptureConnection caller;
  FakeClock clock{1700000000};
};
