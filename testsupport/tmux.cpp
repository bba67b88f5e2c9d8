/*
 * Tmux methods build command lines that run completes with the socket and passes to shell_output;
 * shows repeats a capture through eventually until the text appears.
 */
#include "testsupport/tmux.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

std::string shell_output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  return out;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // "a\n\nb\n" gives "a", "", "b": inner empty lines stay, the final line end adds none.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
  return text;
}

bool eventually(const std::function<bool()>& done, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    // Checked only after done() fails, so done runs at least once, even with seconds = 0.
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

bool have_tmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

std::string Tmux::run(const std::string& args) const {
  // popen reads standard output only, hence the 2>&1 for tmux's error messages.
  return shell_output("tmux -S " + socket_ + " " + args + " 2>&1");
}

std::vector<std::string> Tmux::capture(const std::string& target, bool with_colours) const {
  return lines_of(run("capture-pane -p -t " + target + (with_colours ? " -e" : "")));
}

std::string Tmux::format(const std::string& target, const std::string& format) const {
  // Unquoted, a leading # would start a shell comment.
  std::string text = run("display -p -t " + target + " '" + format + "'");
  // Removes one line end only; unlike trimmed, it keeps trailing spaces.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

bool Tmux::shows(const std::string& target, const std::string& text) const {
  return eventually([&] { return screen(target).find(text) != std::string::npos; });
}
