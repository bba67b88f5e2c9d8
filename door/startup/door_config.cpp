#include "door/startup/door_config.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "door/line/line_choice.h"
#include "door/startup/drop_reader.h"
#include "door/startup/dropfiles.h"
#include "door/startup/local_logon.h"
#include "door/startup/startup.h"
#include "door/startup/startup_error.h"
#include "door/state.h"
#include "records/install_files.h"

namespace {

[[noreturn]] void fail(const std::string& what) {
  startup_fail(std::string(1, kMark) + " ERROR: " + what + "!\a\a\n");
}

bool is_address(const std::string& value) {
  std::string host, port;
  return split_address(value, host, port);
}

// The two words are stored in upper case whatever the file's spelling; a device or an address is
// stored as written, because Linux paths depend on letter case.
void set_connection(const std::string& value, const std::string& shown) {
  std::string word = upper_ascii(value);
  if (word == "STDIO" || word == "TTY") {
    td.connection_setting = word;
  } else if (value.rfind("/dev/", 0) == 0 || is_address(value)) {
    td.connection_setting = value;
  } else {
    fail("Invalid value " + value + " for CONNECTION in " + shown);
  }
}

void set_local_console(const std::string& value, const std::string& shown) {
  if (value.rfind("/dev/", 0) != 0)
    fail("Invalid value " + value + " for LOCAL_CONSOLE in " + shown);
  td.local_console = value;
}

// NONE in any case is stored in that one spelling, and any other value as written.
void set_scoreboard(const std::string& value, const std::string& shown) {
  if (value.empty()) fail("Invalid value for SCOREBOARD in " + shown);
  td.scoreboard = upper_ascii(value) == "NONE" ? "NONE" : value;
}

void set_charset(const std::string& value, const std::string& shown) {
  std::string word = upper_ascii(value);
  if (word != "AUTO" && word != "CP437" && word != "UTF8")
    fail("Invalid value " + value + " for CHARSET in " + shown);
  td.charset = word;
}

void set_log(const std::string& value, const std::string& shown) {
  if (value.empty()) fail("Invalid value for LOG in " + shown);
  td.log_setting = upper_ascii(value) == "NONE" ? "NONE" : value;
}

void set_players_at_once(const std::string& value, const std::string& shown) {
  // Two digits at most, checked before the conversion, so std::stoi can neither throw nor
  // overflow. Anything else becomes 0 and is refused like a number out of range: 07 gives 7, while
  // 33 and 032 fail.
  const bool digits = !value.empty() && value.size() <= 2 &&
                      value.find_first_not_of("0123456789") == std::string::npos;
  const int n = digits ? std::stoi(value) : 0;
  if (n < 1 || n > kMaxPlayersAtOnce)
    fail("Invalid value " + value + " for PLAYERS_AT_ONCE in " + shown + " (1 to " +
         std::to_string(kMaxPlayersAtOnce) + ")");
  td.players_at_once = n;
}

void set_accessible(const std::string& value, const std::string& shown) {
  const std::string word = upper_ascii(value);
  if (word != "YES" && word != "NO")
    fail("Invalid value " + value + " for ACCESSIBLE in " + shown + " (YES or NO)");
  td.accessible = word == "YES";
}

// Splits the line as apply_config_setting does, so both agree on which lines are LOG settings.
bool is_log_setting(const std::string& line) {
  const std::string text = StripSpaces(line);
  const size_t eq = text.find('=');
  return eq != std::string::npos && upper_ascii(StripSpaces(text.substr(0, eq))) == "LOG";
}

// --connect HOST:PORT anywhere after the door file's name: the board passes its port for
// each call, so it overrides the door file's CONNECTION.
void apply_connect_option() {
  if (!td.connect_option) return;
  const std::string& value = *td.connect_option;
  // An option given without a value arrives here as an empty text and is refused as well.
  if (!is_address(value))
    fail("--connect takes HOST:PORT, not " + (value.empty() ? "nothing" : drop_text(value)));
  td.connection_setting = value;
}

void read_drop_file_of(const std::string& board_type) {
  // File names are joined straight onto this path, so it has to end in a slash.
  if (!td.doorfilepath.ends_with('/')) td.doorfilepath += '/';
  std::string type = upper_ascii(board_type);
  if (!read_drop_file(type)) startup_fail(startup_message("\376 Invalid BBS type %s!\a\a\n", type));
}

}  // namespace

void set_command_line(int argc, char* argv[]) {
  td.arguments.assign(argv, argv + argc);
  std::string value;
  if (take_option(td.arguments, "--drop", value)) td.drop_option = value;
  if (take_option(td.arguments, "--connect", value)) td.connect_option = value;
}

bool take_option(std::vector<std::string>& args, const std::string& name, std::string& value,
                 size_t first) {
  for (size_t i = first; i < args.size(); ++i) {
    if (args[i] != name) continue;
    // With the name as the last argument there is no value: the end is held to the size, the value
    // becomes empty and only the name is erased.
    const size_t end = std::min(i + 2, args.size());
    value = end > i + 1 ? args[i + 1] : "";
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(end));
    return true;
  }
  return false;
}

void use_drop_option(const std::string& path) {
  if (path.empty()) fail("--drop needs the path of the drop file or of its directory");
  struct stat st;
  if (stat(path.c_str(), &st) != 0)
    fail("--drop " + path + ": " +
         (errno == ENOENT ? std::string("no such file or directory") : std::strerror(errno)));
  // A directory leaves td.drop_file empty, which makes drop_file_path search it for the board
  // type's file. A file is used as it is, and its directory is kept for USERS, which is read
  // beside it.
  if (S_ISDIR(st.st_mode)) {
    td.doorfilepath = path.ends_with('/') ? path : path + "/";
    td.drop_file.clear();
  } else {
    td.doorfilepath = path_prefix(path);
    td.drop_file = path;
  }
}

int command_line_count() { return static_cast<int>(td.arguments.size()); }

std::string command_line_argument(int n) {
  return n >= 0 && n < command_line_count() ? td.arguments[n] : std::string();
}

bool local_logon_requested() {
  return command_line_count() > 2 && upper_ascii(command_line_argument(2)) == "LOCAL";
}

void apply_config_setting(const std::string& line, const std::string& shown) {
  std::string text = StripSpaces(line);
  if (text.empty()) return;
  // Only the first = separates, so a value may contain more of them. Without one, the whole text
  // becomes the name and ends in the unknown-setting message, even if it is a known name.
  size_t eq = text.find('=');
  std::string name = upper_ascii(StripSpaces(text.substr(0, eq)));
  std::string value = eq == std::string::npos ? "" : StripSpaces(text.substr(eq + 1));
  if (eq != std::string::npos && name == "CONNECTION") {
    set_connection(value, shown);
  } else if (eq != std::string::npos && name == "LOCAL_CONSOLE") {
    set_local_console(value, shown);
  } else if (eq != std::string::npos && name == "SCOREBOARD") {
    set_scoreboard(value, shown);
  } else if (eq != std::string::npos && name == "CHARSET") {
    set_charset(value, shown);
  } else if (eq != std::string::npos && name == "LOG") {
    set_log(value, shown);
  } else if (eq != std::string::npos && name == "PLAYERS_AT_ONCE") {
    set_players_at_once(value, shown);
  } else if (eq != std::string::npos && name == "ACCESSIBLE") {
    set_accessible(value, shown);
  } else {
    fail("Unknown setting " + drop_text(text) + " in " + shown);
  }
}

void ReadConfigFile() {
  if (command_line_count() < 2)
    startup_fail("\376 ERROR: Config file name not specified on command line!\a\a\n");
  // Opened as given: upper-casing a Linux path would break it. Reported in upper case.
  const std::string path = command_line_argument(1);
  DropLines file(upper_ascii(path));
  if (!file.load(path))
    startup_fail(startup_message("\376 ERROR: Unable to open file: %s!\a\a\n", file.shown()));
  const std::string board_type = file.line(1);
  td.doorfilepath = file.line(2);
  td.TDBBSName = drop_text(file.line(3));
  td.TDSysopName = drop_text(file.line(4));
  td.TDLockedBaudRate = drop_number32(file.line(5));
  // LOG first, so that an error in any other setting goes to the log the file names.
  for (int n = 6; n <= file.count(); ++n)
    if (is_log_setting(file.line(n))) apply_config_setting(file.line(n), file.shown());
  // Goes over all settings again, LOG included; where a name is repeated, the last line wins.
  for (int n = 6; n <= file.count(); ++n) apply_config_setting(file.line(n), file.shown());
  apply_connect_option();
  if (local_logon_requested()) {
    door32_line = Door32Line{};
    local_logon();
  } else {
    if (td.drop_option) use_drop_option(*td.drop_option);
    // Holds true while the drop file is read, so a failure in there sees a caller as expected;
    // afterwards remote_mode() decides.
    td.caller_expected = true;
    read_drop_file_of(board_type);
    td.caller_expected = remote_mode();
  }
}
