// zorv --check DOORCFG [LOCAL] [--drop PATH]: the sysop's set-up check.
//
// Runs the reading steps of start-up without a caller and prints one line per thing it
// looked at: "ok" and what was found, or what is wrong in plain words and how to mend
// it. It writes nothing: no player file, no lock file, nothing to a caller.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Checks the installation for the door configuration file `args[0]` (and "LOCAL" as
// `args[1]` for a local logon, "--drop PATH" anywhere after it for the drop file) from the
// current directory; 0 when all is well, else 1.
int setup_check(const std::vector<std::string>& args, std::ostream& out);
