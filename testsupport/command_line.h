// A command line for a program's main or for exec, alive while it is in scope.
#pragma once

#include <string>
#include <vector>

class CommandLine {
 public:
  // argv[0] is `program`, the arguments follow.
  explicit CommandLine(std::vector<std::string> args, const std::string& program = "zorv")
      : args_(std::move(args)) {
    args_.insert(args_.begin(), program);
    for (std::string& a : args_) ptrs_.push_back(a.data());
    ptrs_.push_back(nullptr);
  }
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  int argc() const { return static_cast<int>(ptrs_.size()) - 1; }
  // Ends with a null pointer, as exec wants it.
  char** argv() { return ptrs_.data(); }

 private:
  std::vector<std::string> args_;
  std::vector<char*> ptrs_;
};
