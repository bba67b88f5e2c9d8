// A fixture for one node's operations while several callers play at once, called
// directly over the game directory's files: this test process is one node (its caller is
// player `caller` of the file), and the test plays the other nodes by changing the files
// as their transactions would, or by holding a slot of the node registry as their callers'
// nodes do. An other node may act at any key: the caller's keys are split at that point,
// and the other node acts when the operation next looks at the line.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/program_ended.h"
#include "door/door.h"
#include "game/core/players.h"
#include "game/testing/direct_call.h"
#include "game/world/player_merge.h"
#include "game/world/world.h"
#include "records/field.h"
#include "records/game_lock.h"
#include "records/node_slots.h"
#include "records/posix_env.h"
#include "records/testing/fault_env.h"

class BetweenNodes : public DirectCall {
 public:
  void SetUp() override {
    DirectCall::SetUp();
    td.players_at_once = 8;
  }
  void TearDown() override {
    let_go();
    g.resources.slot.reset();
    DirectCall::TearDown();
  }

  // The player file holds `players`; this node's caller is player `caller`, read from it
  // as his node's start-up does, and his node holds a slot of the registry.
  // With `expanded` the table is in expanded memory, where a record reached is valid only
  // until another is.
  void start(const std::vector<user_base>& players, int caller = 0, bool expanded = false) {
    g.ems2 = expanded && etinit(et2) == 0;
    ASSERT_EQ(g.ems2, expanded ? 1 : 0);
    write_players(players);
    PlayerTable t;
    std::string why;
    ASSERT_TRUE(read_player_table(game_dir(), t, why)) << why;
    td.TDUserName = std::string(field_text(players[static_cast<size_t>(caller)].name));
    load_player_cache(t, caller);
    g.resources.slot = std::make_unique<NodeSlot>();
    NodeNote note;
    note.node = 1;
    note.at_once = 8;
    note.name = td.TDUserName;
    int error = 0;
    ASSERT_TRUE(g.resources.slot->claim(game_dir(), 8, note, error)) << error;
  }

  // Another node's caller `name` is on now; his node attacks `target` when it is set.
  // The slot is held until the test ends or let_go().
  NodeSlot& node_of(const std::string& name, const std::string& target = "") {
    others_.push_back(std::make_unique<NodeSlot>());
    NodeNote note;
    note.node = static_cast<int>(others_.size()) + 1;
    note.at_once = 8;
    note.name = name;
    note.target = target;
    int error = 0;
    EXPECT_TRUE(others_.back()->claim(game_dir(), 8, note, error)) << error;
    return *others_.back();
  }
  void let_go() {
    others_.clear();
    held_lock_.release();
  }

  // Another node holds the game lock, until let_go() or the test's end.
  void hold_the_lock() { ASSERT_TRUE(held_lock_.try_acquire(game_dir())); }

  // Another node's change of the player file, under the game lock: `fn` edits the table.
  void other_node(const std::function<void(PlayerTable&)>& fn) {
    const ChangeResult r = change_shared_files(game_dir(), "another node", [&](std::string& why) {
      PlayerTable t;
      if (!read_player_table(game_dir(), t, why)) return false;
      fn(t);
      return write_player_table(game_dir(), t, why);
    });
    ASSERT_EQ(r, ChangeResult::done);
  }
  // Another node sends `amount` from the bank of `from` to the bank of `to`.
  void other_transfer(const std::string& from, const std::string& to, uint32_t amount) {
    other_node([&](PlayerTable& t) {
      t.players[static_cast<size_t>(t.find(from))].bank -= amount;
      t.players[static_cast<size_t>(t.find(to))].bank += amount;
    });
  }

  // The caller's keys: `before` at once, `after` only once the operation looks at the line
  // again after them (at a key wait, or at output before it) and, when `shown` is set,
  // once it has sent `shown` to the caller; `meanwhile` runs at that moment.
  void keys_around(const std::string& before, const std::string& after,
                   std::function<void()> meanwhile, const std::string& shown = "") {
    caller.push(before);
    for (unsigned char c : after) caller.held.push_back({c, 0});
    const size_t from = caller.sent.size();
    caller.hold_until([this, from, shown, meanwhile = std::move(meanwhile)] {
      if (!caller.incoming.empty()) return false;
      if (!shown.empty() && caller.sent.find(shown, from) == std::string::npos) return false;
      if (meanwhile) meanwhile();
      return true;
    });
  }

  // The file's players, and the gold of them all (carried and in the bank).
  PlayerTable file() const {
    PlayerTable t;
    std::string why;
    EXPECT_TRUE(read_player_table(game_dir(), t, why)) << why;
    return t;
  }
  static long long gold_of(const PlayerTable& t) {
    long long sum = 0;
    for (const user_base& u : t.players) sum += static_cast<long long>(u.money) + u.bank;
    return sum;
  }
  // Player `name` as the file holds him.
  user_base in_file(const std::string& name) const {
    const PlayerTable t = file();
    const int i = t.find(name);
    EXPECT_GE(i, 0) << name;
    return i < 0 ? user_base{} : t.players[static_cast<size_t>(i)];
  }
  // True when every name is in the file exactly once.
  static bool each_once(const PlayerTable& t, const std::vector<std::string>& names) {
    for (const std::string& n : names) {
      int seen = 0;
      for (const user_base& u : t.players) seen += same_player_name(field_text(u.name), n);
      if (seen != 1) return false;
    }
    return true;
  }

  // Runs `operation` once to learn its writes, then again for every crash of every write
  // (in its data and right after its rename, as a kill and as a power loss), each time
  // after `setup` (the files and keys as the run starts); `check` looks at the files the
  // crash left. The program runs on after the crash as a process would that does not know
  // it is dead, and may end itself.
  void after_every_crash(const std::function<void()>& setup, const std::function<void()>& operation,
                         const std::function<void()>& check) {
    const auto run = [&](const std::function<void(FaultEnv&)>& plan) {
      caller.incoming.clear();
      caller.held.clear();
      release_record_stores();
      setup();
      FaultEnv faults(posix_env());
      plan(faults);
      {
        EnvScope scope(faults);
        try {
          operation();
        } catch (const ProgramEnded&) {
        }
      }
      return faults.writes();
    };
    const std::vector<WriteRecord> writes = run([](FaultEnv&) {});
    ASSERT_FALSE(writes.empty());
    for (size_t w = 0; w < writes.size(); ++w) {
      for (Crash model : {Crash::kProcessKill, Crash::kPowerLoss}) {
        const long mid = writes[w].first_byte + static_cast<long>(writes[w].bytes / 2);
        {
          SCOPED_TRACE(std::string(crash_name(model)) + " in write " + std::to_string(w) + " (" +
                       writes[w].path + ")");
          run([&](FaultEnv& e) { e.crash_after_bytes(mid, model); });
          check();
        }
        if (writes[w].kind == WriteRecord::kRewrite) {
          SCOPED_TRACE(std::string(crash_name(model)) + " after the rename of write " +
                       std::to_string(w) + " (" + writes[w].path + ")");
          run([&](FaultEnv& e) { e.crash_after_rename(static_cast<int>(w), model); });
          check();
        }
      }
    }
  }

 private:
  std::vector<std::unique_ptr<NodeSlot>> others_;
  GameLock held_lock_;
};
