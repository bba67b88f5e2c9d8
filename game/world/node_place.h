// Where the caller is, as the other nodes read it in his node's slot ("Users on today", the
// opening menu). Only while several callers play at once; otherwise nothing.
#pragma once

#include <string>

// Rewrites this node's note with `place` (a place name as the screens show it) and the
// caller's alias as it stands now.
void set_node_place(const std::string& place);

// The same in the city the caller is in: "<what> in Detroit".
void set_node_place_in_city(const std::string& what);
