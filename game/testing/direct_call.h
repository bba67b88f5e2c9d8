// A fixture for calling one game operation directly, without a visit around it: the
// configuration and a player table are in memory (ordinary arrays, or the expanded-memory
// table when a test asks for it), the caller is a plain remote terminal whose scripted
// keys the operation reads, and the caller is player 0 unless a test says otherwise.
#pragma once

#include <vector>

#include "ems/emssubr.h"
#include "game/core/players.h"
#include "game/core/record_store.h"
#include "game/testing/session.h"
#include "records/record_file.h"

class DirectCall : public Session {
 public:
  void SetUp() override {
    Session::SetUp();
    td.TDBaudRate = 2400;  // remote: the scripted caller's keys are read
    td.TDAnsiColor = 0;    // plain text, no colour sequences
    g.conf = conf;
  }
  void TearDown() override {
    release_record_stores();
    Session::TearDown();
  }
  // The player table the operation sees, in expanded memory when `expanded`; the caller
  // is player `caller`.
  void table(const std::vector<user_base>& players, int caller = 0, bool expanded = false) {
    g.ems2 = expanded && etinit(et2) == 0;
    ASSERT_EQ(g.ems2, expanded ? 1 : 0);
    user_read(encode_records(players.data(), players.size()));
    g.cur_user = caller;
  }
  // Player i's record, taken anew (as user_rec says: keep no reference across another).
  user_base& rec(int i = 0) { return user_rec(i); }
  // How often `text` was sent to the caller.
  size_t count(const std::string& text) const { return count_sent(text); }
};
