// `zorv-server --check`: what the server needs, looked at without starting it. One line
// for each thing, "ok" and what was found or "FAIL" and how to mend it; nothing is
// written.
#pragma once

#include <ostream>

#include "server/server.h"

// 0 when every check passed, 1 otherwise. `settings` as the server would start with them
// (game_dir and zorv filled in).
int check_server(const ServerSettings& settings, std::ostream& out);
