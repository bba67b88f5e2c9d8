// The door configuration file named on the command line.
//
// Lines 1-5: board type, drop-file directory, board name, sysop name, locked port speed.
// Any further lines are NAME=VALUE settings (CONNECTION, LOCAL_CONSOLE, SCOREBOARD,
// CHARSET, LOG), so a five-line file from an old installation still works.
#pragma once

#include <string>

// Keeps the command line for ReadConfigFile and the interrupt-line check; the strings
// must stay alive for the run (main's argv does).
void set_command_line(int argc, char* argv[]);
// Number of arguments, the program's name included (main's argc).
int command_line_count();
// Argument n (0 is the program); empty when not given.
std::string command_line_argument(int n);

// Reads the door configuration file named by argument 1 (with --connect HOST:PORT from
// the command line in place of its CONNECTION) and then the drop file it names (or runs
// the local logon); a failure ends start-up with its message.
void ReadConfigFile();

// True when argument 2 is the word LOCAL in any case.
bool local_logon_requested();

// Applies one NAME=VALUE line of the file reported as `shown`; ends start-up with a
// message naming the setting or the value when either is unknown. Blank lines are skipped.
void apply_config_setting(const std::string& line, const std::string& shown);
