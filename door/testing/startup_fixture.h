// Helpers for start-up tests: door configuration and drop files in a temporary directory
// (testsupport/), and a fixture that runs TDInitialize.
// Header-only: every .cpp of door/ that is not a test goes into the library.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "door/startup/local_logon.h"
#include "door/startup/startup.h"
#include "door/testing/door_fixture.h"
#include "testsupport/command_line.h"
#include "testsupport/temp_dir.h"

// Lines ended with CR LF, as a DOS board writes them.
inline std::string dos_lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

// A door configuration file: board type, drop-file directory, board, sysop, locked speed
// 0, then any extension lines.
inline std::string door_config(const std::string& type, const std::string& dir,
                               const std::vector<std::string>& extra = {}) {
  std::vector<std::string> lines = {type, dir, "The Old Mill BBS", "Sam Sysop", "0"};
  lines.insert(lines.end(), extra.begin(), extra.end());
  return dos_lines(lines);
}

// The door fixture plus a temporary directory and the standard output of start-up.
class StartupFixture : public DoorFixture {
 protected:
  void TearDown() override {
    set_logon_input(nullptr);
    if (typed_) std::fclose(typed_);
    DoorFixture::TearDown();
  }
  // What the sysop types at the local logon when the local screen has no keyboard.
  void type_on_stdin(const std::string& text) {
    typed_text_ = text;
    typed_ = typed_text_.empty() ? std::fopen("/dev/null", "r")
                                 : fmemopen(typed_text_.data(), typed_text_.size(), "r");
    set_logon_input(typed_);
  }
  // Runs TDInitialize with "zorv" and `args`; returns the exit code when it ended the
  // program. What it wrote to standard output is in `out`, to standard error in `err`.
  // The sysop's log of these start-ups goes to the test's directory, not the test runner's.
  std::optional<int> start(const std::vector<std::string>& args) {
    CommandLine line(args);
    if (td.log_setting.empty()) td.log_setting = dir.prefix() + "zorv.log";
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::optional<int> code = run([&] { TDInitialize(line.argc(), line.argv()); });
    err = testing::internal::GetCapturedStderr();
    out = testing::internal::GetCapturedStdout();
    return code;
  }
  TempDir dir;
  std::string out, err;

 private:
  std::string typed_text_;
  std::FILE* typed_ = nullptr;
};
