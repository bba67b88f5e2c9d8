// A fresh directory under /tmp for one test, removed with everything in it at the end.
#pragma once

#include <string>

class TempDir {
 public:
  // Makes /tmp/zorv-<purpose>-XXXXXX.
  explicit TempDir(const std::string& purpose = "test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Without a final '/'.
  const std::string& path() const { return path_; }
  // With a final '/': the form of config.zorv_path and of the drop-file directory.
  std::string prefix() const { return path_ + "/"; }
  // Writes `bytes` to path()/name and returns the full path.
  std::string write(const std::string& name, const std::string& bytes) const;
  // The bytes of path()/name; empty when it cannot be read.
  std::string read(const std::string& name) const;

 private:
  std::string path_;
};
