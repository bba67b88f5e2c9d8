// The server's nodes 1..N (N is PLAYERS_AT_ONCE of the doors it starts): which are held,
// by whom, by which door process. A node is claimed before its door starts and freed
// when that process has been reaped, so the server never starts a node past N.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

class NodeTable {
 public:
  explicit NodeTable(int nodes) : slots_(static_cast<size_t>(nodes)) {}

  struct Node {
    bool held = false;
    pid_t pid = -1;  // the door's process, once started
    std::string account;
    std::string address;
  };
  // The lowest free node's number (held from now on), or 0 when all are held.
  int claim(const std::string& account, const std::string& address);
  void started(int node, pid_t pid) { at(node).pid = pid; }
  // Frees a node whose door did not start.
  void release(int node) { at(node) = Node{}; }
  // The node whose door `pid` was, freed; nullopt for another process.
  std::optional<std::pair<int, Node>> ended(pid_t pid);
  int size() const { return static_cast<int>(slots_.size()); }
  int held() const;
  // The processes of the doors running now.
  std::vector<pid_t> pids() const;

 private:
  Node& at(int node) { return slots_[static_cast<size_t>(node - 1)]; }
  std::vector<Node> slots_;
};
