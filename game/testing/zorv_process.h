// The real zorv program for the tests that need a process of its own: killing it while
// it writes, two copies on one game directory, signals at a prompt.
//
// It runs in a game directory with the caller on its standard input and output (two
// pipes) and no controlling terminal, so its local screen is headless; its error output
// is dropped.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "testsupport/process.h"

class ZorvProcess {
 public:
  // Starts `zorv args...` in `dir`.
  explicit ZorvProcess(const std::string& dir, const std::vector<std::string>& args = {"door.cfg"});
  // Kills the program if it still runs.
  ~ZorvProcess();
  ZorvProcess(const ZorvProcess&) = delete;
  ZorvProcess& operator=(const ZorvProcess&) = delete;

  // The caller types `keys`.
  void send(const std::string& keys);
  // Reads what the program sends until `text` has come after what was there before the
  // call, for at most `seconds`; false when it did not come (or the program ended).
  bool wait_for(const std::string& text, int seconds = 20);
  // Answers the ANSI question and waits for the opening screen.
  bool answer_ansi();
  // Sends signal `sig`.
  void signal(int sig);
  // The exit code, waiting at most `seconds`; -1 when it was killed by a signal or did
  // not end in time (it is killed then).
  int wait_exit(int seconds = 30);

  // True once the program has ended (it is not waited for).
  bool ended();

  // Everything the caller has received so far.
  const std::string& output() const { return output_; }

 private:
  int to_zorv_ = -1, from_zorv_ = -1;
  std::unique_ptr<ChildProcess> process_;
  std::string output_;
};

// The opening menu's prompt, which a visit of the real program waits for.
inline constexpr const char* kMenuPrompt = "selection ? >";

// The day of the month on the real clock, as the real program reads it: a record dated
// with it has no new-day reset on the visit.
int real_today();
