// The start of a visit while several callers play at once: the node's slot in the node
// registry claimed under the game lock, or the caller turned away.
//
// Instead of holding the game lock for the whole visit, a node takes it only to look at
// who is on and claim its slot. It turns its caller away (exit code 0, after a pause,
// nothing read or written) when every slot is held ("the game is full", and who is on),
// when the same board name plays on another node, when another node plays under another
// PLAYERS_AT_ONCE (the sysop's log says which), and when the lock is not had in time (an
// editor of zorvcfg holds it, or the game is busy). The slot is let go at the end of the
// program, or by the kernel when the process dies.
#pragma once

#include <string>
#include <vector>

#include "records/node_slots.h"

// Claims this node's slot or ends the program as said above. The slot's note names the
// node, the caller's board name, PLAYERS_AT_ONCE, this process and the time.
void join_the_game();

// Turns the caller away because the node `other` plays under another PLAYERS_AT_ONCE
// than this one (the sysop's log says both), as every node does; ends the program.
[[noreturn]] void turn_away_beside_other_number(const NodeNote& other);

// Lets this node's slot go (nothing when none is held).
void leave_the_game();

// Why a caller with board name `name` under `at_once` may not join the nodes `on` (none
// when he may), and the node that is the reason. `slots` is how many there are.
enum class JoinRefusal { none, full, same_player, other_at_once };
struct JoinCheck {
  JoinRefusal refusal = JoinRefusal::none;
  NodeNote other;  // the node that is the reason (same player or other N)
};
JoinCheck check_join(const std::vector<NodeNote>& on, const std::string& name, int at_once,
                     int slots);
