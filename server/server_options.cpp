/*
 * Turns the command line into a ServerCommand in one pass from left to right, stopping at the
 * first error. Settings start from the defaults in ServerSettings and are overwritten as options
 * come, so the last of a repeated option wins. The same holds for --check and --remove-account,
 * which both set what the command does.
 */
#include "server/server_options.h"

#include <cstdlib>
#include <cstring>

// The defaults and the 1 to 32 range are written out here by hand: change them together with
// ServerSettings and the limits in parse_server_command.
const char* const kServerHelp =
    "Usage: zorv-server [--telnet PORT] [--listen ADDRESS] [--players N]\n"
    "                   [--per-address N] [--door PATH]\n"
    "       zorv-server --check [options]\n"
    "       zorv-server --remove-account NAME\n"
    "\n"
    "Zorv's own door server: run it from the game directory. It accepts telnet callers,\n"
    "asks each for his name and password (a new name makes an account), gives him a node\n"
    "and starts the door there on his connection, as a board would.\n"
    "\n"
    "  --telnet PORT     the telnet port (default 2323; 0 turns telnet off)\n"
    "  --listen ADDRESS  listen on this address only (default: every IPv6 and IPv4 address)\n"
    "  --players N       nodes, callers playing at once: 1 to 32 (default 4); each node's\n"
    "                    door file nodes/N/door.cfg gets PLAYERS_AT_ONCE=N\n"
    "  --per-address N   connections at once from one address (default 4)\n"
    "  --door PATH       the zorv program to start (default: the zorv beside zorv-server)\n"
    "  --check           checks the door, the game directory's files and the port with\n"
    "                    these options, and exits (0 when all is well)\n"
    "  --remove-account NAME\n"
    "                    removes that account (any letter case) and exits\n"
    "\n"
    "Accounts live in accounts.dat in the game directory, one line each: the name, a TAB\n"
    "and the password's Argon2id hash (no password is kept in the clear). Deleting a line\n"
    "removes that account, even while the server runs; the player keeps his character in\n"
    "the game until the game removes him. Five failed logins from one address refuse it for\n"
    "15 minutes. The server logs to zorv-server.log in the game directory, writes each\n"
    "node's door file and DOOR32.SYS into nodes/N/, and on SIGTERM hangs up every caller\n"
    "(each is saved) and exits.\n";

namespace {

// Takes the whole text as a decimal number or leaves out untouched. "12x" fails because strtol
// stops at the x; "" needs its own test, since it would otherwise read as 0, which --telnet
// allows. A number too big for long comes back as the largest or smallest long and fails the range
// test.
bool number_in(const char* text, int low, int high, int& out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (!*text || *end || v < low || v > high) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

std::optional<ServerCommand> parse_server_command(int argc, const char* const* argv,
                                                  std::string& err) {
  ServerCommand cmd;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Help wins over whatever follows it, but an error in an earlier argument is reported first.
    if (arg == "--help" || arg == "-h") {
      cmd.what = ServerCommand::What::kHelp;
      return cmd;
    }
    if (arg == "--check") {
      cmd.what = ServerCommand::What::kCheck;
      continue;
    }
    if (i + 1 >= argc) {
      // Reached for a last argument that is neither help nor --check: "--players" alone needs a
      // value, while a stray "foo" is unknown.
      err = arg.rfind("--", 0) == 0 ? arg + " needs a value" : "unknown argument " + arg;
      return std::nullopt;
    }
    // The next argument is taken as the value whatever it looks like, so "--telnet --check" fails
    // as a bad port and doesn't start a check.
    const char* value = argv[++i];
    ServerSettings& s = cmd.settings;
    bool ok = true;
    if (arg == "--telnet") {
      ok = number_in(value, 0, 65535, s.telnet_port);
    } else if (arg == "--listen") {
      s.listen = value;
    } else if (arg == "--players") {
      ok = number_in(value, 1, 32, s.players);
    } else if (arg == "--per-address") {
      ok = number_in(value, 1, 1000, s.per_address);
    } else if (arg == "--door") {
      s.zorv = value;
    } else if (arg == "--remove-account") {
      cmd.what = ServerCommand::What::kRemoveAccount;
      cmd.account = value;
    } else {
      err = "unknown argument " + arg;
      return std::nullopt;
    }
    if (!ok) {
      err = arg + ": " + value + " is out of range";
      return std::nullopt;
    }
  }
  return cmd;
}
