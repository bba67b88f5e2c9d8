// A fixture for the village's communications (mail, news, talk wall, exchange, line
// editor) called directly: DirectCall's remote caller and player table of three, the
// game directory's text files, and today the 7th.
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cctype>
#include <functional>
#include <optional>
#include <string>

#include "game/testing/direct_call.h"
#include "records/field.h"
#include "records/text_file.h"

// A message as it stands in the mail file: its header, sender and body, each ended with
// CR LF (`body` brings the line ends of its own lines).
inline std::string stored_message(const std::string& header, const std::string& sender,
                                  const std::string& body) {
  return header + "\r\n" + sender + "\r\n" + body + "\r\n";
}

// Runs `body` while no file of this process may grow past `bytes` (root writes where it
// likes, so this is how a test makes a rewrite fail part way). Standard error is kept
// from the test's output meanwhile. Returns the exit code when `body` ended the program.
inline std::optional<int> with_file_size_limit(rlim_t bytes, const std::function<void()>& body) {
  signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  const rlimit small{bytes, old.rlim_max};
  EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  testing::internal::CaptureStderr();
  std::optional<int> code;
  try {
    body();
  } catch (const ProgramEnded& end) {
    code = end.code;
  }
  setrlimit(RLIMIT_FSIZE, &old);
  testing::internal::GetCapturedStderr();
  return code;
}

class Comms : public DirectCall {
 public:
  void SetUp() override {
    DirectCall::SetUp();
    g.now_date = 7;
    table({make_player("Ann Smith", "~!Ann", 0), make_player("Bob Jones", "~!Bob", 1),
           make_player("Cy Twombly", "~^Cy", 2)});
  }

  // Runs `body`; the exit code when it ended the program, nothing when it returned.
  static std::optional<int> run(const std::function<void()>& body) {
    try {
      body();
    } catch (const ProgramEnded& end) {
      return end.code;
    }
    return std::nullopt;
  }

  // A text file of the game directory as the game reads it ("\n" line ends).
  std::string text(const std::string& name) const { return from_dos_text(read_file(name)); }
  // Writes a DOS text file ("\n" becomes CR LF).
  void write_text(const std::string& name, const std::string& t) {
    write_file(name, to_dos_text(t));
  }

  // What the caller saw: the door's carriage return after each line feed and any colour
  // or cursor sequence taken out.
  std::string seen() const {
    std::string out;
    const std::string& s = sent();
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '\x1b') {
        while (i < s.size() && !std::isalpha(static_cast<unsigned char>(s[i]))) ++i;
        continue;
      }
      if (s[i] == '\r' && i > 0 && s[i - 1] == '\n') continue;
      out.push_back(s[i]);
    }
    return out;
  }
  void forget_sent() { caller.sent.clear(); }
};
