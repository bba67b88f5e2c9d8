// Who is playing now, and where: the held slots of the node registry, read fresh.
#pragma once

#include <string>
#include <vector>

#include "records/node_slots.h"

// One line a node: the alias (or the board name before he has one), the node, the place
// and since when ("  ~!Bob  on node 2, in the village since  3:05pm").
std::string who_is_on_line(const NodeNote& note);

// The lines of every node on now, in slot order; empty when nobody is.
std::vector<std::string> who_is_on_lines();
