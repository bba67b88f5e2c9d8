// The door configuration file named on the command line.
//
// Lines 1-5: board type, drop-file directory, board name, sysop name, locked port speed.
// Any further lines are NAME=VALUE settings (CONNECTION, LOCAL_CONSOLE, SCOREBOARD,
// CHARSET, LOG, PLAYERS_AT_ONCE, ACCESSIBLE), so a five-line file from an old installation still
// works.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The most callers PLAYERS_AT_ONCE may let play in one game directory at once.
inline constexpr int kMaxPlayersAtOnce = 32;

// Keeps the command line for ReadConfigFile and the interrupt-line check; the strings
// must stay alive for the run (main's argv does). "--drop PATH" and "--connect HOST:PORT"
// are taken out of it.
void set_command_line(int argc, char* argv[]);
// Number of arguments, the program's name included (main's argc), options left out.
int command_line_count();
// Argument n (0 is the program); empty when not given.
std::string command_line_argument(int n);

// Takes the option `name` and its value (as "--drop PATH") out of `args` from argument
// `first` on (1 skips the program's name); true when it was there. The value is left
// empty when nothing follows the name (its user refuses that).
bool take_option(std::vector<std::string>& args, const std::string& name, std::string& value,
                 size_t first = 1);

// --drop PATH in place of line 2: a file is the drop file itself, read whatever its name;
// a directory holds the board type's drop file. Ends start-up with a message naming PATH
// when it is neither.
void use_drop_option(const std::string& path);

// Reads the door configuration file named by argument 1 (with --connect HOST:PORT from
// the command line in place of its CONNECTION) and then the drop file it names (or runs
// the local logon); a failure ends start-up with its message.
void ReadConfigFile();

// True when argument 2 is the word LOCAL in any case.
bool local_logon_requested();

// Applies one NAME=VALUE line of the file reported as `shown`; ends start-up with a
// message naming the setting or the value when either is unknown. Blank lines are skipped.
void apply_config_setting(const std::string& line, const std::string& shown);
