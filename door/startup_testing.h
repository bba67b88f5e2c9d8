// Helpers for start-up tests: a temporary directory with door configuration and drop
// files, a command line built from strings, and a fixture that runs TDInitialize.
// Header-only: every .cpp of door/ that is not a test goes into the library.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "door/door_testing.h"
#include "door/local_logon.h"
#include "door/startup.h"

// A fresh directory under /tmp, removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::string pattern = "/tmp/zorv-door-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  // Without a final '/'.
  const std::string& path() const { return path_; }
  // Writes `bytes` to path()/name and returns the full path.
  std::string write(const std::string& name, const std::string& bytes) const {
    std::string full = path_ + "/" + name;
    std::ofstream(full, std::ios::binary) << bytes;
    return full;
  }

 private:
  std::string path_;
};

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

// A command line that stays alive while it is in scope: argv[0] is "zorv".
class CommandLine {
 public:
  explicit CommandLine(std::vector<std::string> args) : args_(std::move(args)) {
    args_.insert(args_.begin(), "zorv");
    for (std::string& a : args_) ptrs_.push_back(a.data());
    ptrs_.push_back(nullptr);
  }
  int argc() const { return static_cast<int>(ptrs_.size()) - 1; }
  char** argv() { return ptrs_.data(); }

 private:
  std::vector<std::string> args_;
  std::vector<char*> ptrs_;
};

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
  std::optional<int> start(const std::vector<std::string>& args) {
    CommandLine line(args);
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
