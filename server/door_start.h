// Starting the door for a node as a board does: `zorv <door.cfg>` in the game directory,
// the caller's socket as descriptor kDoorSocket (the only descriptor of the server's it
// inherits), standard input and output on /dev/null, standard error appended to `errors` (what a
// door writes for its board's log: the node's own file, so no door garbles the server's log),
// in a session of its own with the signals as a fresh process has them.
#pragma once

#include <sys/types.h>

#include <string>

// The door's process, or -1 and `err`.
pid_t start_door(const std::string& zorv, const std::string& game_dir, const std::string& door_cfg,
                 int socket, const std::string& errors, std::string& err);
