// zorvcfg from start to end.
#pragma once

#include <string>

namespace cfg {

// The screens on the local console (ui.backend), with state.conf already opened: the
// main screen, the save of zorv.cfg and the sysop's screen put back as it was. `today`
// is today's day of the month. Returns the exit code; `message` is what to tell on
// standard error once the terminal is back (empty for none).
int edit_configuration(int today, std::string& message);

// The program: zorv.cfg opened, the terminal taken, the screens, the terminal given back.
int zorvcfg_main();

}  // namespace cfg
