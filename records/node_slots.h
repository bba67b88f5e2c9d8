// Who is on: the node registry of a game directory where several callers play at once.
//
// Slot k (1 to kMaxNodeSlots) is the lock file "zorvnode.kk" in the game directory. A node
// holds its slot by the slot file's lock (Env::try_lock, an flock), which the kernel frees
// when the process ends: a node that crashed or was killed leaves no ghost behind, whatever
// its file still says. The held slot's file holds its note: the node, the caller and where
// he is, one line of tab-separated fields, rewritten in place as he moves.
//
// A slot counts as held only while its lock is held. Readers find that out by trying the
// lock themselves (a free slot is let go at once), so a claim that meets a slot a reader is
// trying at that very moment goes on to the next one and, finding none, tries once more.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "records/env.h"

inline constexpr int kMaxNodeSlots = 32;

// What a held slot says of its node.
struct NodeNote {
  int slot = 0;         // 1 to kMaxNodeSlots; filled in by the reader and the claim
  int node = 0;         // the board's node number
  int at_once = 1;      // the PLAYERS_AT_ONCE the node plays under
  long pid = 0;         // the node's process
  long long since = 0;  // when the caller came, seconds since 1970
  std::string name;     // the caller's name from the board, as the player record keeps it
  std::string alias;    // his alias, colour codes and all
  std::string place;    // where he is now, as a place name the screens show
  std::string target;   // the board name of the sleeper he is attacking; empty when none
  bool operator==(const NodeNote&) const = default;
};

// The note as its slot file holds it, and back; false for bytes that are no note (a slot
// being written, or a file that is no slot).
std::string encode_node_note(const NodeNote& note);
bool decode_node_note(const std::string& bytes, NodeNote& note);

// The slot file of slot `k` in the game directory `prefix` (empty or ending with '/').
std::string node_slot_path(const std::string& prefix, int k);

// This node's slot, held from claim() to release() or the object's end.
class NodeSlot {
 public:
  NodeSlot() = default;
  ~NodeSlot() { release(); }
  NodeSlot(const NodeSlot&) = delete;
  NodeSlot& operator=(const NodeSlot&) = delete;

  // Claims the first free slot from 1 to `slots` of the game directory `prefix` and writes
  // `note` into it (its slot number set). False when every one is held (`error`
  // EWOULDBLOCK) or a slot file cannot be made (`error` says why).
  bool claim(const std::string& prefix, int slots, const NodeNote& note, int& error);
  // Rewrites the note (the caller's alias or place changed); 0 when written.
  int update(const NodeNote& note);
  // Lets the slot go: from now on nobody reads this node as on.
  void release();

  bool held() const { return lock_ != nullptr; }
  const NodeNote& note() const { return note_; }

 private:
  std::unique_ptr<FileLock> lock_;
  NodeNote note_;
};

// The notes of every held slot of the game directory `prefix`, in slot order; this
// process's own slot among them. A held slot whose note cannot be read yet is listed with
// its slot number and nothing else.
std::vector<NodeNote> nodes_on(const std::string& prefix);
