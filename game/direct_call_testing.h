// A fixture for calling one game operation directly, without a visit around it: the
// configuration and a player table are in memory (ordinary arrays, g.ems2 0), the caller
// is a plain remote terminal whose scripted keys the operation reads, and the caller is
// player 0 unless a test says otherwise.
#pragma once

#include <vector>

#include "game/session_testing.h"

class DirectCall : public Session {
 public:
  void SetUp() override {
    Session::SetUp();
    td.TDBaudRate = 2400;  // remote: the scripted caller's keys are read
    td.TDAnsiColor = 0;    // plain text, no colour sequences
    g.conf = conf;
  }
  // The player table the operation sees; the caller is player `caller`.
  void table(const std::vector<user_base>& players, int caller = 0) {
    g.user = players;
    g.user_cnt = static_cast<int>(players.size());
    g.cur_user = caller;
  }
  user_base& rec(int i = 0) { return g.user.at(static_cast<size_t>(i)); }
  // How often `text` was sent to the caller.
  size_t count(const std::string& text) const {
    size_t n = 0;
    for (size_t at = sent().find(text); at != std::string::npos; at = sent().find(text, at + 1)) ++n;
    return n;
  }
};
