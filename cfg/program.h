// zorvcfg from start to end.
#pragma once

#include <string>

#include "console/screen.h"

namespace cfg {

// The screens on the local console (ui.backend), with state.conf already opened: the
// main screen, the save of zorv.cfg and the sysop's screen put back as it was. `today`
// is today's day of the month. Returns the exit code; `message` is what to tell on
// standard error once the terminal is back (empty for none).
int edit_configuration(int today, std::string& message);

// edit_configuration on `terminal`, guarded (terminal_guard.h), and every end turned into
// the exit code and `message`: an exception that is no orderly end gives exit code 1 and
// says what it was; nothing is saved by such an end. ui.backend is cleared at every end,
// so that the caller can give the terminal back before anything is told.
int run_on_terminal(console::Backend& terminal, int today, std::string& message);

// The program: zorv.cfg opened, the terminal taken, the screens, the terminal given back.
int zorvcfg_main();

}  // namespace cfg
