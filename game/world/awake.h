// Who is awake: a player on a node now is not asleep, so nobody may attack him, and a
// sleeper is fought by one attacker at a time.
//
// Both are read from the node registry (records/node_slots.h): a held slot names its
// caller, and the slot of a node whose caller is attacking a sleeper names that sleeper as
// its target. The target is claimed under the game lock, so two nodes that pick the same
// sleeper at the same moment cannot both have him.
#pragma once

#include <string>
#include <vector>

#include "records/node_slots.h"

// The held slots of the game directory as read once, for a list that asks of many players.
struct NodesOn {
  std::vector<NodeNote> notes;  // every held slot but this node's own
  // True when a slot names `board_name` as its caller (he is awake) or its target.
  bool awake(const std::string& board_name) const;
  bool attacked(const std::string& board_name) const;
};
NodesOn read_nodes_on();

// True when a held slot of the game directory, other than this node's own, names the
// player `board_name` (the name field of his record) as its caller.
bool is_awake(const std::string& board_name);

// True when a held slot other than this node's own names `board_name` as its target.
bool under_attack(const std::string& board_name);

enum class SleeperClaim {
  claimed,  // he is this node's target now
  awake,    // he is on a node
  taken,    // another node is attacking him
  busy,     // the game lock was not had in time
};

// Makes the sleeper `board_name` this node's target (its slot note says so) when he is
// neither awake nor another node's target. Without a slot of its own (one copy at a
// time) nothing is written and he counts as claimed.
SleeperClaim claim_sleeper(const std::string& board_name);

// Clears this node's target; nothing to do when it has none.
void release_sleeper();
