#include "game/world/awake.h"

#include <utility>

#include "game/core/players.h"
#include "game/core/state.h"
#include "game/world/shared_change.h"
#include "records/node_slots.h"

namespace {

// This node's slot, or nullptr when it holds none.
NodeSlot* own_slot() {
  NodeSlot* slot = g.resources.slot.get();
  return slot != nullptr && slot->held() ? slot : nullptr;
}

// True when one of `notes` has `field` naming `board_name`.
bool a_note_names(const std::vector<NodeNote>& notes, const std::string& board_name,
                  std::string NodeNote::*field) {
  for (const NodeNote& note : notes) {
    const std::string& named = note.*field;
    if (!named.empty() && same_player_name(named, board_name)) return true;
  }
  return false;
}

// Writes `target` into this node's slot note; false when the note could not be written.
bool set_target(const std::string& target) {
  NodeSlot* slot = own_slot();
  if (slot == nullptr) return true;
  NodeNote note = slot->note();
  if (note.target == target) return true;
  note.target = target;
  return slot->update(note) == 0;
}

}  // namespace

NodesOn read_nodes_on() {
  const NodeSlot* mine = own_slot();
  const int own = mine != nullptr ? mine->note().slot : 0;
  NodesOn on;
  for (NodeNote& note : nodes_on(game_dir()))
    if (note.slot != own) on.notes.push_back(std::move(note));
  return on;
}

bool NodesOn::awake(const std::string& board_name) const {
  return a_note_names(notes, board_name, &NodeNote::name);
}

bool NodesOn::attacked(const std::string& board_name) const {
  return a_note_names(notes, board_name, &NodeNote::target);
}

bool is_awake(const std::string& board_name) { return read_nodes_on().awake(board_name); }

bool under_attack(const std::string& board_name) { return read_nodes_on().attacked(board_name); }

SleeperClaim claim_sleeper(const std::string& board_name) {
  SleeperClaim claim = SleeperClaim::claimed;
  const ChangeResult result =
      change_shared_files(game_dir(), "claiming a sleeper to attack", [&](std::string& why) {
        const NodesOn on = read_nodes_on();
        if (on.awake(board_name)) {
          claim = SleeperClaim::awake;
          return true;
        }
        if (on.attacked(board_name)) {
          claim = SleeperClaim::taken;
          return true;
        }
        if (set_target(board_name)) return true;
        why = "the node's slot could not be written";
        return false;
      });
  if (result != ChangeResult::done) return SleeperClaim::busy;
  return claim;
}

void release_sleeper() {
  // No lock needed: clearing a claim can never let two nodes have one sleeper, and a
  // reader that meets the note half written reads no target in it.
  set_target("");
}
