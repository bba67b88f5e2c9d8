// Tests in a real terminal emulator: a tmux server of the test's own, shell commands, and
// waiting until something shows.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

// What the shell printed on its standard output for `command`.
std::string shell_output(const std::string& command);

// The lines of `text`, without their "\n".
std::vector<std::string> lines_of(const std::string& text);

// `text` without its trailing spaces and line ends.
std::string trimmed(std::string text);

// Polls `done` every 20 ms until it is true (then true) or `seconds` have passed (then
// false); ten seconds is a generous bound for a loaded machine.
bool eventually(const std::function<bool()>& done, int seconds = 10);

// True when the tmux program is installed (the tests that need it are skipped otherwise).
bool have_tmux();

// A tmux server of the test's own (its socket at `socket_path`, so tests running at the
// same time never share one); killed at the end.
class Tmux {
 public:
  explicit Tmux(std::string socket_path) : socket_(std::move(socket_path)) {}
  ~Tmux() { run("kill-server"); }
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  // Runs `tmux args` and returns what it printed (standard error included).
  std::string run(const std::string& args) const;
  // The text the pane `target` shows.
  std::string screen(const std::string& target) const {
    return run("capture-pane -p -t " + target);
  }
  // Its rows; with the colours as escape sequences when `with_colours`.
  std::vector<std::string> capture(const std::string& target, bool with_colours = false) const;
  // tmux's `format` (such as "#{cursor_flag}") for the pane, trailing line end removed.
  std::string format(const std::string& target, const std::string& format) const;
  // True once the pane shows `text` (within ten seconds).
  bool shows(const std::string& target, const std::string& text) const;

 private:
  std::string socket_;
};
