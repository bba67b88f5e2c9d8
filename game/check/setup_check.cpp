/*
 * Tries out an installation without a caller and prints a line for each finding, with advice under
 * each failure. The door file comes first: its lines and settings go into td, which the drop-file,
 * connection, console and character-set checks then read. The decoded zorv.cfg gives the game
 * directory in which the game files, the lock and the node slots are looked for. Steps borrowed
 * from start-up run through try_step, which hands their failure back as text. A check whose input
 * could not be read is left out or reported as unchecked, while the independent ones still run.
 */
#include "game/check/setup_check.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "console/screen.h"
#include "door/line/line_choice.h"
#include "door/startup/door_config.h"
#include "door/startup/drop_reader.h"
#include "door/startup/dropfiles.h"
#include "door/startup/startup_error.h"
#include "door/state.h"
#include "game/hills/combat.h"
#include "game/hills/monsters.h"
#include "records/field.h"
#include "records/install_files.h"
#include "records/node_slots.h"
#include "records/record_file.h"
#include "records/records.h"

namespace {

// The report: one line per check, and whether any failed.
class Report {
 public:
  // Keeps a reference to the stream, which must outlive the report.
  explicit Report(std::ostream& out) : out_(out) {}
  void ok(const std::string& what) { out_ << "  ok  " << what << "\n"; }
  // Something that cannot be told until a failure above is mended: not a failure itself.
  void unchecked(const std::string& what) { out_ << "  --  " << what << "\n"; }
  // `mend` may hold several lines, one way to mend it each.
  void fail(const std::string& what, const std::string& mend) {
    // Each line of `mend` gets an arrow of its own: "a\nb" prints two of them under the one FAIL
    // line.
    out_ << "FAIL  " << what << "\n";
    std::istringstream lines(mend);
    for (std::string line; std::getline(lines, line);) out_ << "      -> " << line << "\n";
    // Set here and cleared nowhere, so a later ok cannot hide an earlier failure from the closing
    // line and the exit status.
    failed_ = true;
  }
  bool failed() const { return failed_; }

 private:
  std::ostream& out_;
  bool failed_ = false;
};

// A start-up failure message without its mark and bells, for a report line.
std::string plain(std::string message) {
  while (!message.empty() && (message.back() == '\a' || message.back() == '\n')) message.pop_back();
  // The bells and newlines at the end are gone by now, so a message made of nothing else is empty
  // here and front() must not be called on it.
  if (!message.empty() && message.front() == kMark) message.erase(0, 1);
  return StripSpaces(message);
}

// stat follows symbolic links, so a link to a directory counts as one. A path that cannot be
// examined counts as no directory.
bool is_directory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An empty path stands for the current directory. access() answers for the real user running the
// check, so the result holds for the door when both run as the same user.
bool writable_directory(const std::string& path) {
  return is_directory(path.empty() ? "." : path) &&
         access(path.empty() ? "." : path.c_str(), W_OK) == 0;
}

// Gives -1 for a path that is missing or is no regular file, which keeps it apart from an empty
// file's 0; check_file relies on the difference.
long file_size(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<long>(st.st_size) : -1;
}

// Runs one reading step of start-up; its failure message comes back instead of ending.
bool try_step(void (*step)(const std::string&, const std::string&), const std::string& a,
              const std::string& b, std::string& failure) {
  StartupCheck checking;
  try {
    // Steps share one signature so that apply_config_setting, read_drop and use_drop all fit; the
    // last two ignore `b`. What a step stored before it failed is not undone here, and an
    // exception of another type passes through.
    step(a, b);
    return true;
  } catch (const StartupCheckFailure& f) {
    failure = plain(f.message);
    return false;
  }
}

// ---- the door configuration file -------------------------------------------------------

struct DoorFile {
  bool read = false;
  std::string board_type;
  bool drop_directory = false;  // line 2 names a directory that exists
};

const char* const kBoardTypes[] = {"GAP", "PCB", "SF", "RBBS", "WC", "TRIBBS", "WWIV", "DOOR32"};

bool known_board_type(const std::string& type) { return drop_file_of(type) != nullptr; }

// What the command line gives besides the door file.
struct CheckArgs {
  std::string door_file;
  bool local = false;
  std::optional<std::string> drop;  // --drop PATH
};

// Goes through the door file from top to bottom. A file that cannot be opened or is too short ends
// the check with `read` false; a bad single line is reported and the reading goes on, so one run
// can show several faults. The directory, the board name and the settings are left in td for the
// checks that follow.
DoorFile check_door_file(const CheckArgs& args, Report& r) {
  const std::string& path = args.door_file;
  const bool local = args.local;
  DoorFile result;
  DropLines file(upper_ascii(path));
  if (!file.load(path)) {
    r.fail("door configuration file " + path + ": cannot be opened (" + std::strerror(errno) + ")",
           "give its path as zorv's first argument, from the game directory, and make it readable");
    return result;
  }
  if (file.count() < 5) {
    r.fail(
        "door configuration file " + path + ": " + std::to_string(file.count()) +
            " lines, 5 are needed",
        "lines: board type, drop-file directory, board name, sysop name, locked speed (0 for none)");
    return result;
  }
  r.ok("door configuration file " + path + ": " + std::to_string(file.count()) + " lines");
  result.read = true;
  result.board_type = upper_ascii(file.line(1));
  if (known_board_type(result.board_type))
    r.ok("line 1, board type: " + result.board_type);
  else
    r.fail("line 1, board type \"" + file.line(1) + "\" is not one zorv reads",
           "use GAP, PCB, SF, RBBS, WC, TRIBBS, WWIV or DOOR32");
  // The path is kept with a closing slash: "/bbs/node1" becomes "/bbs/node1/".
  td.doorfilepath = file.line(2);
  if (!td.doorfilepath.ends_with('/')) td.doorfilepath += '/';
  if (local) {
    r.ok("line 2, drop-file directory: not used for a local logon");
  } else if (args.drop) {
    r.ok("line 2, drop-file directory: not used, --drop gives the drop file");
  } else if (is_directory(td.doorfilepath)) {
    r.ok("line 2, drop-file directory: " + td.doorfilepath);
    result.drop_directory = true;
  } else {
    r.fail("line 2, drop-file directory " + td.doorfilepath + " does not exist",
           "put the directory where the board writes its drop file for this node");
  }
  td.TDBBSName = drop_text(file.line(3));
  if (td.TDBBSName.empty())
    r.fail("line 3, board name: empty", "put the board's name there; callers see it on every menu");
  else
    r.ok("line 3, board name: " + td.TDBBSName);
  r.ok("line 4, sysop name: " + drop_text(file.line(4)));
  r.ok("line 5, locked speed: " + std::to_string(drop_number32(file.line(5))));
  for (int n = 6; n <= file.count(); ++n) {
    if (StripSpaces(file.line(n)).empty()) continue;
    std::string failure;
    if (try_step(apply_config_setting, file.line(n), file.shown(), failure))
      r.ok("line " + std::to_string(n) + ", setting " + StripSpaces(file.line(n)));
    else
      r.fail(
          "line " + std::to_string(n) + ": " + failure,
          "settings are CONNECTION=STDIO|TTY|/dev/...|HOST:PORT, LOCAL_CONSOLE=/dev/..., SCOREBOARD=PATH|NONE, "
          "CHARSET=CP437|UTF8|AUTO, LOG=PATH|NONE, PLAYERS_AT_ONCE=1..32");
  }
  return result;
}

// ---- the drop file ---------------------------------------------------------------------

// How many lines the board type's drop file has, for a report of a file cut short.
std::string lines_in(const std::string& type) {
  const char* file = drop_file_of(type);
  // For an unknown type `file` is null; the empty name merely lets the object be built, and the
  // test below keeps it from being loaded.
  DropLines lines(file ? file : "");
  if (file && lines.load(drop_file_path(file)))
    return " (the file has " + std::to_string(lines.count()) + " lines)";
  return "";
}

// Fits read_drop_file to try_step: its false answer becomes a start-up failure too, so the caller
// has one kind of failure to handle.
void read_drop(const std::string& type, const std::string&) {
  if (!read_drop_file(type)) startup_fail("unknown board type " + type);
}

void use_drop(const std::string& path, const std::string&) { use_drop_option(path); }

// --drop PATH in place of line 2; true when it names a drop file or a directory.
bool check_drop_option(const std::string& path, Report& r) {
  std::string failure;
  if (!try_step(use_drop, path, "", failure)) {
    r.fail(failure,
           "give the path of the drop file the board writes for this call, or of its directory "
           "(ENiGMA's {dropFilePath}, Synchronet's %f)");
    return false;
  }
  // After the option is taken, an empty td.drop_file means the path was a directory, and the file
  // is then looked for in td.doorfilepath.
  if (td.drop_file.empty())
    r.ok("--drop: the drop-file directory " + td.doorfilepath);
  else
    r.ok("--drop: the drop file " + td.drop_file);
  return true;
}

// The drop files of every board type that the drop-file directory holds.
std::string drop_files_held() {
  std::string held;
  for (const char* type : kBoardTypes) {
    std::string prefix, name;
    // The name is taken from the path that was found, not from the table, so the report shows the
    // spelling found on disk.
    split_path(find_install_file(td.doorfilepath, drop_file_of(type)), prefix, name);
    if (FileExists(prefix + name))
      held += (held.empty() ? "" : ", ") + name + " (board type " + type + ")";
  }
  return held.empty() ? "the directory holds no drop file" : "the directory holds " + held;
}

// A drop file that is not there: most often a board that writes it only during a call.
std::string missing_drop_mend(const std::string& type, const std::string& door_file) {
  // The newline in this text splits it into two pieces of advice, since Report::fail gives each
  // line its own arrow.
  return "line 1, board type " + type + ", asks for " + drop_file_of(type) + "; " +
         drop_files_held() +
         "\na board that writes the drop file only during a call: check now with a sample one, "
         "zorv --check " +
         door_file + " --drop SAMPLE";
}

// The board type whose drop file has this name, "" for none.
std::string board_type_named(const std::string& path) {
  // The file's name is put in upper case before the comparison, so "/tmp/door32.sys" is recognised
  // as DOOR32.
  std::string prefix, name;
  split_path(path, prefix, name);
  for (const char* type : kBoardTypes)
    if (upper_ascii(name) == drop_file_of(type)) return type;
  return "";
}

// A drop file that is there but cannot be read whole as line 1 asks.
std::string unread_drop_mend(const std::string& type) {
  if (td.drop_file.empty())
    return "check that the board writes this board type's drop file into "
           "line 2's directory for every call, whole";
  const std::string named = board_type_named(td.drop_file);
  std::string mend = std::string("the file --drop names is read as ") + drop_file_of(type) +
                     " (line 1, board type " + type + "): give that drop file, whole";
  if (!named.empty() && named != type) mend += "; its name is that of board type " + named + "'s";
  return mend;
}

// True when the drop file was read.
bool check_drop_file(const std::string& type, const std::string& door_file, Report& r) {
  // `type` must be a known board type, because `file` is used as a string without a null test;
  // setup_check asks known_board_type first.
  const char* file = drop_file_of(type);
  const std::string found = drop_file_path(file);
  // A file given by --drop may have whatever name it likes, so a differing name is worth a line
  // only when the file was looked up in the directory.
  if (td.drop_file.empty()) {
    std::string prefix, name;
    split_path(found, prefix, name);
    if (FileExists(found) && name != file)
      r.ok(std::string("drop file ") + file + " found as " + name);
  }
  std::string failure;
  if (!try_step(read_drop, type, "", failure)) {
    // The same failure gets different advice by whether the file exists: an absent one is likely
    // written only during a call, while a present one is cut short or of another type, so its line
    // count is added.
    if (!FileExists(found))
      r.fail("drop file: " + failure, missing_drop_mend(type, door_file));
    else
      r.fail("drop file: " + failure + lines_in(type), unread_drop_mend(type));
    return false;
  }
  std::ostringstream got;
  got << "drop file read: caller \"" << td.TDUserName << "\"";
  if (!td.TDAlias.empty()) got << ", alias \"" << td.TDAlias << "\"";
  got << ", " << td.TDMinutesLeft << " minutes left, " << (td.TDAnsiColor ? "ANSI" : "no ANSI");
  // A DOOR32 drop file describes the line by comm type and handle, the others by COM port and
  // speed, so just the pair that applies is printed.
  if (door32_line.present)
    got << ", DOOR32 comm type " << door32_line.comm_type << " handle " << door32_line.handle;
  else
    got << ", port COM" << td.TDSerialPort << " at " << td.TDBaudRate;
  r.ok(got.str());
  return true;
}

// ---- the connection --------------------------------------------------------------------

void check_serial_device(const std::string& device, Report& r) {
  // O_NOCTTY keeps the device from becoming this process's controlling terminal, and O_NONBLOCK
  // keeps the open from waiting for a carrier on a line where nobody has called.
  int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    r.fail(
        "connection: serial device " + device + " cannot be opened (" + std::strerror(errno) + ")",
        "check the device exists and the door's user may open it (group dialout)");
    return;
  }
  // Asked before the close, as the descriptor means nothing afterwards. An ordinary file or
  // /dev/null can be opened as well, so a successful open alone does not prove a serial device.
  bool tty = isatty(fd);
  ::close(fd);
  if (tty)
    r.ok("connection: serial device " + device);
  else
    r.fail("connection: " + device + " is not a terminal device",
           "name the serial device in CONNECTION=");
}

const char kStdioLine[] =
    "connection: the caller on standard input and output (what the board hands the door)";

// Without a drop file only what the CONNECTION setting alone fixes can be checked.
void check_connection_setting(const std::string& board_type, Report& r) {
  // The tests run from the narrowest form to the widest: the word TTY, a path under /dev/, then
  // host:port. A setting that is none of these falls through to the standard input and output
  // lines.
  const std::string& setting = td.connection_setting;
  // TTY names no device by itself, so this is neither ok nor a failure. The missing drop file has
  // already been reported where it matters.
  if (setting == "TTY")
    r.unchecked(
        "connection: CONNECTION=TTY takes the serial port from the drop file, not read above");
  else if (setting.rfind("/dev/", 0) == 0)
    check_serial_device(setting, r);
  else if (std::string host, port; split_address(setting, host, port))
    // The board opens its port only during a call; the drop file says telnet or not.
    r.ok("connection: connects to the board at " + setting +
         " (telnet when DOOR32.SYS gives comm type 2, plain bytes otherwise)");
  else if (board_type == "DOOR32")
    r.ok(std::string(kStdioLine) + ", or on the socket DOOR32.SYS names");
  else
    r.ok(kStdioLine);
}

// The drop file read, a caller with no line: a local call, or COMn beyond CONNECTION=TTY.
void check_no_line(Report& r) {
  // Two different causes end in "no line": a drop file that describes a local call, and a remote
  // call whose COM number has no device under CONNECTION=TTY. remote_mode() tells them apart, and
  // each needs its own advice.
  if (!remote_mode()) {
    r.fail(
        "connection: the drop file gives a local call (no port, or speed 0): "
        "the door would run without a caller",
        "let the board write the caller's port and speed (DOOR32.SYS: comm type 1 or 2)");
    return;
  }
  r.fail("connection: CONNECTION=TTY takes COM1 to COM4, the drop file names COM" +
             std::to_string(td.TDSerialPort),
         "name the serial device in CONNECTION=/dev/..., or use CONNECTION=STDIO for a board "
         "that hands the caller on standard input and output");
}

void check_connection(bool local, bool drop_read, const std::string& board_type, Report& r) {
  if (local) {
    r.ok("connection: a local logon on this terminal");
    return;
  }
  // Without the drop file td holds no port, speed or handle of a call, so choose_line() must not
  // be asked; the setting alone is judged instead.
  if (!drop_read) {
    check_connection_setting(board_type, r);
    return;
  }
  // Lets the door's own choice decide, from the settings and the drop file read before. A serial
  // device is then opened as a trial, while the other kinds are just described.
  LineChoice line = choose_line();
  switch (line.kind) {
    case LineKind::kStdio: r.ok(kStdioLine); return;
    case LineKind::kTelnet:
      r.ok("connection: the telnet socket the board passed as handle " + std::to_string(line.fd));
      return;
    case LineKind::kSerial: check_serial_device(line.device, r); return;
    case LineKind::kConnect:
      // The board opens its port only during a call: there is nothing to try before.
      r.ok("connection: connects to the board at " + line.address +
           (line.telnet ? " and speaks telnet there" : " and passes plain bytes there"));
      return;
    case LineKind::kNone: check_no_line(r); return;
  }
}

// ---- the local console -----------------------------------------------------------------

// Opened as the door opens it, then given back at once.
void check_local_console(Report& r) {
  // No local console is an ordinary set-up and gets no line in the report.
  if (td.local_console.empty()) return;
  std::string err;
  // A null result means the terminal could not be had, with the reason in `err`. Otherwise the
  // screen stays open until this function returns, when the unique_ptr gives it back.
  std::unique_ptr<console::Backend> screen = console::make_terminal_backend(td.local_console, err);
  const char* term = std::getenv("TERM");
  if (screen)
    r.ok("local console " + td.local_console +
         ": a terminal the door can draw on (TERM=" + (term ? term : "") + ")");
  else
    r.fail("local console " + td.local_console + ": " + err,
           "name a terminal that is there, that the door's user may open and that nothing else "
           "reads (tty run in it prints its path); without it the call has no local screen");
}

// ---- the character set ------------------------------------------------------------------

void check_charset(bool local, Report& r) {
  // This check cannot fail: it explains what the chosen setting means for callers. A value other
  // than UTF8 and CP437 is described as asking each terminal.
  std::string what = "character set: " + td.charset + ", ";
  if (td.charset == "UTF8")
    what +=
        "every caller is sent UTF-8 (a board that converts the door's output itself, "
        "as ENiGMA's cp437 encoding does, needs CP437 or AUTO)";
  else if (td.charset == "CP437")
    what += "every caller is sent code page 437, as the screens are written";
  else
    what += "each caller's ANSI terminal is asked whether it shows UTF-8 or code page 437";
  if (local) what += " (not used for a local logon: the local screen is drawn as it is)";
  r.ok(what);
}

// ---- zorv.cfg and the game directory ---------------------------------------------------

// A hand-edited zorv.cfg may hold a number of fights that has no monster rewards.
void check_fights_max(int fights_max, Report& r) {
  // reward_fights_of gives the number of fights whose rewards are really used. When it returns its
  // own argument the setting has rewards of its own and nothing is printed.
  const int read_as = reward_fights_of(fights_max);
  if (read_as == fights_max) return;
  r.fail("zorv.cfg: " + std::to_string(fights_max) +
             " fights a day have no monster rewards of their own; a won fight pays as with " +
             std::to_string(read_as) + " a day",
         "set Max fights with zorvcfg to 15, 20 or 25");
}

// Returns false when `conf` could not be filled, because the file is unreadable or too short. A
// bad game path or bulletin path is a FAIL but still returns true, since the later checks can work
// with the decoded values.
bool check_zorv_cfg(config& conf, Report& r) {
  std::string path = find_install_file("", "zorv.cfg");
  std::string bytes;
  if (!read_whole_file(path, bytes)) {
    r.fail("zorv.cfg: not found in the current directory",
           "start zorv from the game directory; zorvcfg makes a new zorv.cfg there");
    return false;
  }
  // The length has to be tested before decode, which is given a bare pointer and cannot see where
  // the bytes end. A file longer than config::kSize is accepted.
  if (bytes.size() < config::kSize) {
    r.fail("zorv.cfg: " + std::to_string(bytes.size()) + " bytes, " +
               std::to_string(config::kSize) + " are needed",
           "the file is cut short: write it again with zorvcfg");
    return false;
  }
  decode(reinterpret_cast<const uint8_t*>(bytes.data()), conf);
  r.ok("zorv.cfg: " + std::to_string(bytes.size()) + " bytes, " + std::to_string(conf.max_users) +
       " players at most, " + std::to_string(conf.fights_max) + " fights a day");
  check_fights_max(conf.fights_max, r);
  // An empty path means the current directory. Any other must end in a slash because file names
  // are joined straight on: "/games/zorv" with "zorv.lck" would give "/games/zorvzorv.lck".
  std::string dir(field_text(conf.zorv_path));
  if (!dir.empty() && !dir.ends_with('/'))
    r.fail("zorv.cfg: game path " + dir + " does not end with /", "set it again with zorvcfg");
  else if (!writable_directory(dir))
    r.fail("zorv.cfg: game path " + (dir.empty() ? std::string("(current directory)") : dir) +
               " is not a directory the door may write",
           "create it or give the door's user write access: the player file is written there");
  else
    r.ok("zorv.cfg: game path " + (dir.empty() ? std::string("(current directory)") : dir) +
         " exists and is writable");
  // The directory of each bulletin is tested, not the bulletin itself, which need not exist yet. A
  // bulletin path without a directory part is taken to lie in the current directory.
  for (const char* which : {"ANSI", "plain"}) {
    std::string bull(field_text(which[0] == 'A' ? conf.bull_path_ans : conf.bull_path_txt));
    if (writable_directory(path_prefix(bull)))
      r.ok(std::string("zorv.cfg: ") + which + " bulletin " + bull + " can be written");
    else
      r.fail(std::string("zorv.cfg: ") + which + " bulletin " + bull +
                 ": its directory is missing or not writable",
             "point the bulletin paths of zorvcfg at a directory the door may write");
  }
  return true;
}

// Base names; check_game_files looks for each with .ans and with .asc. The total it prints follows
// the size of this list.
const char* const kScreens[] = {"ZORVOPEN", "zorv1",    "zorv2",    "zorv3",    "zrvintro",
                                "zorvmen1", "zorvmen2", "zorvmenc", "zorvbar",  "hillsmen",
                                "skyline",  "timemod1", "timemod2", "airport1", "airport2",
                                "airport3", "airport4", "airport5"};

// `record` is the record size, 0 for free text, and `least` the smallest size in bytes that will
// do. An absent file is added to `missing`, so that one report line can name them together, while
// a damaged one gets its own FAIL at once.
void check_file(const std::string& prefix, const std::string& name, size_t record, size_t least,
                Report& r, std::string& missing) {
  std::string path = find_install_file(prefix, name);
  long size = file_size(path);
  if (size < 0) {
    missing += (missing.empty() ? "" : ", ") + name;
    return;
  }
  // Testing `record` first avoids a division by zero for text files. The last test catches what
  // the remainder cannot: 48 whole records of a set that needs 49 leave no remainder but are still
  // too few.
  if (size == 0 || (record && size % static_cast<long>(record) != 0) ||
      static_cast<size_t>(size) < least)
    r.fail(name + ": " + std::to_string(size) + " bytes is not a whole file" +
               (record ? " (records of " + std::to_string(record) + " bytes)" : ""),
           "copy it again from the installation");
}

// A level file of whole records but too few of them is whole: what it lacks is monsters.
void check_level_file(const std::string& dir, int level, Report& r, std::string& missing) {
  const std::string name = level_file_name(level);
  const long size = file_size(find_install_file(dir, name));
  const long count = size / static_cast<long>(monster::kSize);
  // Holds for whole records that are too few, where the cure is to add monsters. The size test
  // also keeps out -1, the answer for a missing file, which check_file below then lists as
  // missing.
  if (size > 0 && size % static_cast<long>(monster::kSize) == 0 && count < kFewestMonsters) {
    r.fail(name + ": " + std::to_string(count) + (count == 1 ? " monster" : " monsters") +
               "; the hills need at least " + std::to_string(kFewestMonsters),
           "add monsters to level " + std::to_string(level) +
               " with zorvcfg, or copy the file again from the installation");
    return;
  }
  check_file(dir, name, monster::kSize, kFewestMonsters * monster::kSize, r, missing);
}

void check_game_files(const config& conf, Report& r) {
  std::string missing;
  for (const char* base : kScreens)
    for (const char* ext : {".ans", ".asc"})
      check_file("", std::string(base) + ext, 0, 1, r, missing);
  for (int k = 1; k <= 12; ++k)
    for (const char* ext : {".ans", ".asc"})
      check_file("", "zrvkey" + std::to_string(k) + ext, 0, 1, r, missing);
  check_file("", "zorvint.txt", 0, 1, r, missing);
  const std::string dir(field_text(conf.zorv_path));
  for (int level = 1; level <= 12; ++level) check_level_file(dir, level, r, missing);
  // The sets are found by pattern, as their number is not fixed; each one found must also have its
  // text file. The names come back without the directory, so `dir` is given again below.
  std::vector<std::string> sets = match_install_files(dir, "item_??.dat");
  // One story set is enough. With none at all, the first is named as an example of what is wanted.
  if (sets.empty())
    missing += (missing.empty() ? "" : ", ") + std::string("item_01.dat (a story set)");
  for (const std::string& set : sets) {
    check_file(dir, set, gameitem::kSize, 49 * gameitem::kSize, r, missing);
    // Characters 5 and 6 are the set's number: "item_03.dat" gives "03" and so "kingb_03.txt".
    check_file(dir, "kingb_" + set.substr(5, 2) + ".txt", 0, 1, r, missing);
  }
  // The total is 18 names in two forms, 36, plus 25: the 12 zrvkey pairs and zorvint.txt, 61
  // together. This line judges absence alone; a file of the wrong size has had its own FAIL.
  if (!missing.empty())
    r.fail("game files missing: " + missing,
           "copy the whole installation into the game directory "
           "(cmake --install build/release --prefix <game directory>)");
  else
    r.ok("game files: " + std::to_string(std::size(kScreens) * 2 + 25) +
         " screens and texts, 12 level files, " + std::to_string(sets.size()) + " story set(s)");
}

// The process that holds an flock on the file with this inode, from /proc/locks.
std::string lock_holder(ino_t inode) {
  // If /proc/locks cannot be read the loop does not run, and the empty result makes the report
  // leave out the process.
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream in(line);
    std::string n, kind, mode, access, pid, where;
    in >> n >> kind >> mode >> access >> pid >> where;
    // The sixth field joins device and inode, as in "08:02:131", so the inode is what follows the
    // last colon. A process still waiting for a lock has "->" where `kind` is read, and so is not
    // mistaken for the holder.
    size_t last = where.rfind(':');
    if (kind == "FLOCK" && last != std::string::npos &&
        where.substr(last + 1) == std::to_string(inode))
      return pid;
  }
  return "";
}

void check_game_lock(const config& conf, Report& r) {
  const std::string path = std::string(field_text(conf.zorv_path)) + "zorv.lck";
  // Opened without O_CREAT, so the check leaves no lock file behind. Reading access is enough for
  // flock, even for an exclusive lock.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // No file means that nobody can be holding the lock through it, so this counts as free.
    if (errno == ENOENT)
      r.ok("game lock: free (zorv.lck is made at the first visit)");
    else
      r.fail("game lock " + path + ": cannot be opened (" + std::strerror(errno) + ")",
             "let the door's user read and write zorv.lck in the game directory");
    return;
  }
  // LOCK_NB makes the call return at once instead of waiting for a visit to end. On success the
  // check itself holds the lock for a moment, so it is given back straight away.
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    flock(fd, LOCK_UN);
    r.ok("game lock: free");
  } else {
    struct stat st;
    std::string pid = fstat(fd, &st) == 0 ? lock_holder(st.st_ino) : "";
    const std::string by = pid.empty() ? std::string() : " by process " + pid;
    // A held lock means different things in the two modes: with several players it should last for
    // one change of the files, with one player for the whole visit. Hence "run the check again" in
    // the first case and "wait" in the second.
    if (td.players_at_once > 1)
      r.fail("game lock: held" + by,
             "with PLAYERS_AT_ONCE above 1 a node holds it only while it changes the files: "
             "run the check again; held for long, it is zorvcfg's editor or a node that hangs");
    else
      r.fail("game lock: held" + by + ": zorv is being played now",
             "a second caller is told the game is in use; wait for that visit to end");
  }
  ::close(fd);
}

// ---- several callers at once -----------------------------------------------------------

// "node 3 (Ann)": a node playing now, as its slot's note names it.
std::string node_named(const NodeNote& on) {
  // Node 0 together with pid 0 marks a slot that is taken but whose note has not been written, so
  // the slot number is all there is to show.
  if (on.node == 0 && on.pid == 0) return "slot " + std::to_string(on.slot) + " (no note yet)";
  std::string alias;
  // Drops each '~' with the character after it: "~!Ann" becomes "Ann".
  for (size_t i = 0; i < on.alias.size(); ++i)
    if (on.alias[i] == '~')
      ++i;  // a colour code
    else
      alias += on.alias[i];
  // Reached with an alias that is empty or made of colour codes alone; the caller's name then
  // stands in, and if that is empty too the brackets are left out.
  if (alias.empty()) alias = on.name;
  return "node " + std::to_string(on.node) + (alias.empty() ? "" : " (" + alias + ")");
}

// A slot file that is there but that the door's user cannot open to claim it.
void check_node_files(const std::string& dir, Report& r) {
  std::string closed;
  // Goes through every possible slot, not just the first PLAYERS_AT_ONCE, so files left from a
  // higher setting are tried as well.
  for (int k = 1; k <= kMaxNodeSlots; ++k) {
    const std::string path = node_slot_path(dir, k);
    struct stat st;
    // A slot file that does not exist is no fault; whether it could be made is settled by the
    // directory test below.
    if (stat(path.c_str(), &st) != 0) continue;
    // Opens for reading and writing but takes no lock, so a slot in use by a playing node is not
    // disturbed.
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
      ::close(fd);
      continue;
    }
    closed +=
        (closed.empty() ? "" : ", ") + node_slot_path("", k) + " (" + std::strerror(errno) + ")";
  }
  // Files that cannot be opened come first, as they need their own cure. An unwritable game
  // directory is merely unchecked here because check_zorv_cfg has already given the game path its
  // FAIL.
  if (!closed.empty())
    r.fail("node files: " + closed + " cannot be opened to be claimed",
           "give the door's user read and write access to the zorvnode files in the game "
           "directory, or remove what is not one while no node plays");
  else if (!writable_directory(dir))
    r.unchecked("node files: the game directory above is not writable, no node could claim one");
  else
    r.ok("node files: " + node_slot_path("", 1) + " to " + node_slot_path("", td.players_at_once) +
         " can be made and claimed in the game directory");
}

// The nodes playing now must run the N of this door file: one that finds another N turns
// its caller away.
void check_nodes_on(const std::string& dir, Report& r) {
  const int n = td.players_at_once;
  const std::vector<NodeNote> on = nodes_on(dir);
  if (on.empty()) {
    r.ok("nodes playing now: none");
    return;
  }
  std::string same, other;
  for (const NodeNote& node : on) {
    // A slot without a note does not yet say which N it runs under, so it is listed with the
    // matching nodes instead of being reported as a conflict.
    const bool noted = node.node != 0 || node.pid != 0;
    if (noted && node.at_once != n)
      other += (other.empty() ? "" : "; ") + node_named(node) +
               " plays under PLAYERS_AT_ONCE=" + std::to_string(node.at_once);
    else
      same += (same.empty() ? "" : ", ") + node_named(node);
  }
  // One conflicting node is enough to fail. With 4 in this door file, node 1 under 4 and node 2
  // under 3, the report names node 2 alone.
  if (!other.empty()) {
    r.fail("nodes playing now: " + other +
               ", this door file gives PLAYERS_AT_ONCE=" + std::to_string(n),
           "give every node's door configuration file the same PLAYERS_AT_ONCE; until then a "
           "node that meets another is told \"the game is being set up; try again later\"");
    return;
  }
  r.ok("nodes playing now: " + std::to_string(on.size()) + ", " + same +
       ", under the same PLAYERS_AT_ONCE=" + std::to_string(n));
}

void check_players_at_once(const config& conf, Report& r) {
  const int n = td.players_at_once;
  if (n == 1)
    r.ok(
        "players at once: 1 (PLAYERS_AT_ONCE), one caller at a time; a second is told the "
        "game is in use");
  else
    r.ok("players at once: " + std::to_string(n) +
         " (PLAYERS_AT_ONCE) may play in this game directory at once");
  const std::string dir(field_text(conf.zorv_path));
  // With one player at a time no slot files are tried. The playing nodes are looked at in either
  // case, since some may have been started from a door file with a higher number.
  if (n > 1) check_node_files(dir, r);
  check_nodes_on(dir, r);
}

}  // namespace

// Returns 0 when no check failed and 1 otherwise; unchecked lines do not count as failures. The
// order of the calls is fixed by what they share: the door file fills td before the drop file and
// the connection are judged, and zorv.cfg gives the directory for the last three.
int setup_check(const std::vector<std::string>& args, std::ostream& out) {
  Report r(out);
  out << "Zorv set-up check\n";
  std::vector<std::string> rest = args;
  CheckArgs given;
  // The option is taken out of the copy before the rest is read by position: the door file first,
  // then LOCAL in upper or lower case.
  if (std::string path; take_option(rest, "--drop", path, 0)) given.drop = path;
  if (rest.empty()) {
    r.fail("no door configuration file given", "run: zorv --check DOORCFG [LOCAL] [--drop PATH]");
    return 1;
  }
  given.door_file = rest[0];
  given.local = rest.size() > 1 && upper_ascii(rest[1]) == "LOCAL";
  const bool local = given.local;
  DoorFile door = check_door_file(given, r);
  bool drop_read = false;
  if (door.read && !local) {
    const bool drop_found = given.drop ? check_drop_option(*given.drop, r) : door.drop_directory;
    if (drop_found && known_board_type(door.board_type))
      drop_read = check_drop_file(door.board_type, given.door_file, r);
  }
  // When this is reached with `drop_read` false and no local logon, the connection is judged from
  // the setting alone.
  if (door.read) check_connection(local, drop_read, door.board_type, r);
  if (door.read) check_local_console(r);
  if (door.read) check_charset(local, r);
  config conf{};
  // These three need the game path from `conf`, so they are left out when zorv.cfg could not be
  // decoded.
  if (check_zorv_cfg(conf, r)) {
    check_game_files(conf, r);
    check_game_lock(conf, r);
    check_players_at_once(conf, r);
  }
  out << (r.failed() ? "Some checks failed: mend them and run the check again.\n"
                     : "All checks passed.\n");
  return r.failed() ? 1 : 0;
}
