/*
 * Runs check_join over a table of cases: each row gives the notes of the nodes on, and one loop
 * asks for a caller playing under 8, then compares the refusal and the node blamed. No registry or
 * lock is needed, as check_join works from its arguments alone.
 */
#include "game/world/node_start.h"

#include <gtest/gtest.h>

namespace {

// The pid (102 for node 2) is not 0, so check_join takes the note as read; at_once matches the
// caller's 8 unless a case sets it.
NodeNote on_node(int node, const std::string& name, int at_once = 8) {
  NodeNote n;
  n.slot = node;
  n.node = node;
  n.at_once = at_once;
  n.pid = 100 + node;
  n.name = name;
  return n;
}

// A slot whose note is being rewritten: held, but nothing read of it.
NodeNote unread(int slot) {
  NodeNote n;
  n.slot = slot;
  return n;
}

TEST(CheckJoin, RefusesTheFullTheSamePlayerAndAnotherN) {
  struct Case {
    const char* name;
    std::vector<NodeNote> on;
    // Given apart from the caller's 8, so that two notes can fill the game.
    int slots;
    JoinRefusal refusal;
    int other_node;
    const char* caller = nullptr;  // the board's name of the caller; "Ann Smith" when null
  };
  // Another N is looked for in a first pass over the notes, so node 7 is blamed although Ann on
  // node 2 comes earlier.
  const Case cases[] = {
      {"nobody on", {}, 2, JoinRefusal::none, 0},
      {"room left", {on_node(2, "Bob Jones")}, 2, JoinRefusal::none, 0},
      {"full", {on_node(2, "Bob Jones"), on_node(3, "Cid Jones")}, 2, JoinRefusal::full, 0},
      {"full of unread notes", {unread(1), unread(2)}, 2, JoinRefusal::full, 0},
      {"same player, case aside", {on_node(4, "ANN SMITH")}, 8, JoinRefusal::same_player, 4},
      {"same player past the kept 24 letters",
       {on_node(5, "Ann Smith of the very long board name")},
       8,
       JoinRefusal::same_player,
       5,
       "Ann Smith of the very long board"},
      {"another N", {on_node(6, "Bob Jones", 4)}, 8, JoinRefusal::other_at_once, 6},
      {"another N before the same player",
       {on_node(2, "Ann Smith"), on_node(7, "Bob Jones", 1)},
       8,
       JoinRefusal::other_at_once,
       7},
      {"an unread note is no other N", {unread(3)}, 8, JoinRefusal::none, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string caller = c.caller ? c.caller : "Ann Smith";
    const JoinCheck check = check_join(c.on, caller, 8, c.slots);
    EXPECT_EQ(check.refusal, c.refusal);
    EXPECT_EQ(check.other.node, c.other_node);
  }
}

}  // namespace
