// The line that stands for a screen file in the accessible mode: a screen reader cannot
// read art, so each picture is named by the place it shows.
#pragma once

#include <string>

// The name of the place the screen file `path` shows ("The village square" for
// zorvmen1.ans), found by its base name whatever its case and directory; a screen with no
// name of its own gets one made from its file name ("Screen newart").
std::string place_name(const std::string& path);
