/*
 * Keeps node n in slots_[n - 1] and finds a free or an ended node by a plain search from the
 * lowest. There is no lock here: the server calls it under its own mutex.
 */
#include "server/node_table.h"

int NodeTable::claim(const std::string& account, const std::string& address) {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (!slots_[i].held) {
      // The pid is -1 until started(): the node counts as held, but pids() leaves it out.
      slots_[i] = Node{true, -1, account, address};
      return static_cast<int>(i) + 1;
    }
  return 0;
}

std::optional<std::pair<int, NodeTable::Node>> NodeTable::ended(pid_t pid) {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].held && slots_[i].pid == pid) {
      Node was = slots_[i];
      slots_[i] = Node{};
      return std::make_pair(static_cast<int>(i) + 1, was);
    }
  return std::nullopt;
}

int NodeTable::held() const {
  int n = 0;
  for (const Node& s : slots_) n += s.held;
  return n;
}

std::vector<pid_t> NodeTable::pids() const {
  std::vector<pid_t> out;
  for (const Node& s : slots_)
    if (s.held && s.pid > 0) out.push_back(s.pid);
  return out;
}
