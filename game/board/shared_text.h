// Appends to the shared text files of the game directory (mail, news, talk wall).
//
// With one caller at a time the game lock is held for the whole visit and an append is a
// plain one. With several at once a rewrite of the same file (the mail purge, the news
// roll-over, the talk-wall trim) reads it, changes it and renames the result over it: an
// append made between its read and its rename would be lost. So every append takes the
// game lock for its one write (game/world/shared_change.h).
#pragma once

#include <string>
#include <string_view>

#include "game/world/shared_change.h"

// Appends `text` to the file at `path` in one write, creating it when missing; with
// several callers at once under the game lock. `what` names the append for the sysop's
// log. busy: the lock was not had in time, nothing was written.
ChangeResult append_shared_text(const std::string& path, std::string_view text,
                                const std::string& what);
