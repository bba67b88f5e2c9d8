/*
 * Goes through what a start needs: the door program, the game directory's files, then the telnet
 * port. A failed check doesn't end the run, so one pass reports every failure it finds. One
 * Checker is handed along, writing the lines and remembering a failure, and that memory decides
 * the closing sentence and the exit code.
 */
#include "server/server_check.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "server/accounts.h"
#include "server/listener.h"

namespace {

struct Checker {
  std::ostream& out;
  // Set by fail and not cleared by ok, so a later success can't hide an earlier failure.
  bool failed = false;
  void ok(const std::string& what) { out << "ok    " << what << "\n"; }
  void fail(const std::string& what) {
    out << "FAIL  " << what << "\n";
    failed = true;
  }
};

// A file of the game directory the server writes: there and writable, or makeable.
void writable(Checker& c, const std::string& dir, const std::string& name) {
  std::string path = dir + name;
  // An existing file must itself be writable; for a missing one the directory must be, since the
  // file would be created there. The path is a plain join, so dir has to end with '/'.
  if (access(path.c_str(), F_OK) == 0 ? access(path.c_str(), W_OK) == 0
                                      : access(dir.c_str(), W_OK) == 0)
    c.ok(name + " can be written");
  else
    c.fail(name + " cannot be written: " + std::strerror(errno) +
           " (the game directory must be the server user's)");
}

}  // namespace

int check_server(const ServerSettings& s, std::ostream& out) {
  Checker c{out};
  if (access(s.zorv.c_str(), X_OK) == 0)
    c.ok("the door: " + s.zorv);
  else
    c.fail("the door " + s.zorv + " cannot be run: " + std::strerror(errno) +
           " (start from the game directory, or give --door PATH)");
  if (access((s.game_dir + "zorv.cfg").c_str(), R_OK) == 0)
    c.ok("zorv.cfg is in the game directory " + s.game_dir);
  else
    c.fail("no zorv.cfg in " + s.game_dir + ": start zorv-server from the game directory");

  AccountBook accounts;
  std::string err;
  if (accounts.load(s.game_dir + "accounts.dat", err))
    c.ok("accounts.dat: " + std::to_string(accounts.accounts().size()) + " accounts");
  else
    c.fail(err + " (mend or delete that line)");
  writable(c, s.game_dir, "accounts.dat");
  writable(c, s.game_dir, "zorv-server.log");
  writable(c, s.game_dir, "nodes");

  if (s.telnet_port == 0) {
    c.ok("telnet is off (--telnet 0)");
  } else {
    std::vector<Listener> probe;
    // This really opens the port, so it fails while another program holds it; the loop below
    // closes the sockets again.
    if (open_listeners(ListenerKind::kTelnet, s.listen, s.telnet_port, probe, err))
      c.ok("telnet: " + probe.front().where + " can be listened on");
    else
      c.fail("telnet: " + err + " (another program, or a running zorv-server, has the port)");
    for (const Listener& l : probe) close(l.fd);
  }
  c.ok(std::to_string(s.players) + " nodes, " + std::to_string(s.per_address) +
       " connections at once from one address");
  out << (c.failed ? "Some checks failed: mend them and run the check again.\n"
                   : "All checks passed.\n");
  return c.failed ? 1 : 0;
}
