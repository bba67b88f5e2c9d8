// A fixture for the village's communications (mail, news, talk wall, exchange, line
// editor) called directly, without a whole visit: the door in remote mode with the
// caller's keys scripted, a game directory, and a player table of a few players.
#pragma once

#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/session_testing.h"
#include "records/field.h"
#include "records/text_file.h"

class Comms : public Session {
 public:
  void SetUp() override {
    Session::SetUp();
    td.TDBaudRate = 2400;
    copy_field(g.conf.zorv_path, dir_);
    g.now_date = 7;
    table({make_player("Ann Smith", "~!Ann", 0), make_player("Bob Jones", "~!Bob", 1),
           make_player("Cy Twombly", "~^Cy", 2)});
  }

  // The player table in memory; the caller is player 0.
  void table(const std::vector<user_base>& players) {
    g.user = players;
    g.user_cnt = static_cast<int>(players.size());
    g.cur_user = 0;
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
  void write_text(const std::string& name, const std::string& t) { write_file(name, to_dos_text(t)); }

  // What the caller saw, colour sequences and the door's carriage returns taken out.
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
