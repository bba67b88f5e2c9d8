// The player file userbase.dat as one transaction reads and rewrites it: every whole record
// and the bytes after the last one, found by the board name of a player, not by index (an
// index another node's registration or roll-over may have moved).
#pragma once

#include <string>
#include <vector>

#include "records/records.h"

struct PlayerTable {
  std::vector<user_base> players;
  std::string tail;  // bytes after the last whole record, kept as they are

  // The index of the player with the board name `name` (compared as registration stores
  // it), or -1.
  int find(const std::string& name) const;
};

// The player file of the game directory `dir`. A missing file reads as no players. Reads
// need no lock: every rewrite replaces the file in one rename, so a reader sees it whole,
// old or new. False, with `why`, when the file is there but cannot be read.
bool read_player_table(const std::string& dir, PlayerTable& table, std::string& why);

// Rewrites the player file from `table` atomically; each record's index field is set to
// its place. False, with `why`, when the rewrite failed (the file is then as it was).
bool write_player_table(const std::string& dir, PlayerTable& table, std::string& why);
