// The files a board writes for a node before it starts the door, written by the server
// into nodes/N/ of the game directory: the door configuration file (board type DOOR32,
// this directory for the drop file, PLAYERS_AT_ONCE) and DOOR32.SYS for the caller, whose
// socket the door gets as descriptor kDoorSocket.
#pragma once

#include <string>

// The descriptor the door finds its caller's socket on (DOOR32.SYS line 2).
constexpr int kDoorSocket = 3;

struct NodeCaller {
  int node = 0;
  int players = 1;          // PLAYERS_AT_ONCE
  std::string account;      // the caller's name and alias in the drop file
  int record = 0;           // his account's number
  bool accessible = false;  // plain text for a screen reader (ACCESSIBLE=YES)
};

// nodes/N/ under `game_dir` (which ends with '/').
std::string node_dir(const std::string& game_dir, int node);
// The lines of the node's door.cfg and DOOR32.SYS.
std::string door_cfg_text(const std::string& game_dir, const NodeCaller& caller);
std::string door32_sys_text(const NodeCaller& caller);
// Makes the node's directory and writes both files (atomically); false and `err` when it
// cannot. The door configuration file's path returns in `door_cfg`.
bool write_node_files(const std::string& game_dir, const NodeCaller& caller, std::string& door_cfg,
                      std::string& err);
