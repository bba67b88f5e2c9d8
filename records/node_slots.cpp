#include "records/node_slots.h"

#include <cerrno>
#include <cstdio>
#include <sstream>

namespace {

// Tabs and line ends end a field: a name that held one would split the note.
std::string field_safe(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return out;
}

// The note of a slot whose lock this process could not take.
NodeNote held_slot_note(const std::string& path, int k) {
  NodeNote note;
  std::string bytes;
  if (Env::current().read_file(path, bytes) != 0 || !decode_node_note(bytes, note)) note = {};
  note.slot = k;
  return note;
}

// True when slot k is held by someone (this process included); its lock is let go at once
// when it was free.
bool slot_held(const std::string& path) {
  int error = 0;
  std::unique_ptr<FileLock> probe = Env::current().try_lock(path, error);
  return probe == nullptr && error == EWOULDBLOCK;
}

}  // namespace

std::string encode_node_note(const NodeNote& n) {
  std::ostringstream out;
  out << "zorvnode\t" << n.node << '\t' << n.at_once << '\t' << n.pid << '\t' << n.since << '\t'
      << field_safe(n.name) << '\t' << field_safe(n.alias) << '\t' << field_safe(n.place) << '\t'
      << field_safe(n.target) << '\n';
  return out.str();
}

bool decode_node_note(const std::string& bytes, NodeNote& note) {
  if (bytes.empty() || bytes.back() != '\n') return false;
  std::vector<std::string> fields;
  std::string field;
  for (char c : bytes.substr(0, bytes.size() - 1)) {
    if (c == '\t') {
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  fields.push_back(field);
  if (fields.size() != 9 || fields[0] != "zorvnode") return false;
  NodeNote read;
  try {
    read.node = std::stoi(fields[1]);
    read.at_once = std::stoi(fields[2]);
    read.pid = std::stol(fields[3]);
    read.since = std::stoll(fields[4]);
  } catch (const std::exception&) {
    return false;
  }
  read.name = fields[5];
  read.alias = fields[6];
  read.place = fields[7];
  read.target = fields[8];
  read.slot = note.slot;
  note = read;
  return true;
}

std::string node_slot_path(const std::string& prefix, int k) {
  char name[16];
  std::snprintf(name, sizeof name, "zorvnode.%02d", k);
  return prefix + name;
}

bool NodeSlot::claim(const std::string& prefix, int slots, const NodeNote& note, int& error) {
  release();
  error = EWOULDBLOCK;
  // Two passes: a reader trying a slot's lock holds it for a moment.
  for (int pass = 0; pass < 2; ++pass) {
    for (int k = 1; k <= slots && k <= kMaxNodeSlots; ++k) {
      int why = 0;
      lock_ = Env::current().try_lock(node_slot_path(prefix, k), why);
      if (!lock_) {
        if (why != EWOULDBLOCK) {
          error = why;
          return false;
        }
        continue;
      }
      note_ = note;
      note_.slot = k;
      lock_->write_note(encode_node_note(note_));
      error = 0;
      return true;
    }
  }
  return false;
}

int NodeSlot::update(const NodeNote& note) {
  if (!lock_) return 0;
  const int slot = note_.slot;
  note_ = note;
  note_.slot = slot;
  return lock_->write_note(encode_node_note(note_));
}

void NodeSlot::release() {
  // Emptied first, so that the next holder's slot never shows this node's note.
  if (lock_) lock_->write_note("");
  lock_.reset();
}

std::vector<NodeNote> nodes_on(const std::string& prefix) {
  std::vector<NodeNote> on;
  for (int k = 1; k <= kMaxNodeSlots; ++k) {
    const std::string path = node_slot_path(prefix, k);
    if (!Env::current().exists(path)) continue;
    if (slot_held(path)) on.push_back(held_slot_note(path, k));
  }
  return on;
}
