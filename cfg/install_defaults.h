// What a new zorv.cfg holds: the configuration the installation writes (data/zorv_cfg.txt)
// for the directory zorvcfg runs in as the game directory, so that a sysop who sets up a
// directory by hand starts from the same paths, limits and shop names.
#pragma once

#include <string>

#include "records/records.h"

namespace cfg {

// The text of data/zorv_cfg.txt, built into the program.
extern const char kInstallConfigText[];

// The installation's configuration for `game_dir` (ending with '/'). A directory too long
// for the path fields gets what the installation gives it then: no game path and bare
// bulletin names, meaning the directory zorv runs in.
config installation_defaults(const std::string& game_dir);

// The current directory, ending with '/'; empty when it cannot be named.
std::string current_game_dir();

}  // namespace cfg
