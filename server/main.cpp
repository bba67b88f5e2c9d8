// zorv-server: Zorv's own door server (server_options.cpp's help says what it does).
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <iostream>

#include "server/accounts.h"
#include "server/login.h"
#include "server/login_limiter.h"
#include "server/server.h"
#include "server/server_check.h"
#include "server/server_log.h"
#include "server/server_options.h"

namespace {

constexpr const char* kAccountsFile = "accounts.dat";
constexpr const char* kLogFile = "zorv-server.log";

// Ends with '/', as file names are appended to it directly; the root directory stays "/".
std::string current_dir() {
  char buf[PATH_MAX];
  if (!getcwd(buf, sizeof buf)) return "./";
  std::string dir = buf;
  return dir.back() == '/' ? dir : dir + "/";
}

// The zorv installed beside this program (both live in the game directory).
std::string zorv_beside_me() {
  char buf[PATH_MAX];
  // readlink writes no terminating zero, so the string is built from its length n.
  // /games/zorv/zorv-server is then cut after its last '/' and gives /games/zorv/zorv.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./zorv";
  std::string self(buf, static_cast<size_t>(n));
  return self.substr(0, self.rfind('/') + 1) + "zorv";
}

// Descriptors 0 to 2 open, so no socket of the server's ever lands on one of them.
void keep_standard_descriptors() {
  // open takes the lowest free descriptor, and going upwards from 0 everything below fd is open
  // already, so a closed fd is the very one that gets filled.
  for (int fd = 0; fd <= 2; ++fd)
    if (fcntl(fd, F_GETFD) < 0) open("/dev/null", O_RDWR);
}

// Works on the file in the current directory with a book of its own, and saves only once the name
// has been found and removed. Returns the process's exit code.
int remove_account(const std::string& name) {
  AccountBook book;
  std::string err;
  if (!book.load(kAccountsFile, err)) {
    std::cerr << "zorv-server: " << err << "\n";
    return 1;
  }
  if (!book.remove(name)) {
    std::cerr << "zorv-server: no account is named " << name << " in " << kAccountsFile << "\n";
    return 1;
  }
  if (!book.save(err)) {
    std::cerr << "zorv-server: " << err << "\n";
    return 1;
  }
  std::cout << "Removed the account " << name << ".\n";
  return 0;
}

// The settings with the game directory (this one) and the door filled in.
ServerSettings completed(ServerSettings settings) {
  settings.game_dir = current_dir();
  if (settings.zorv.empty()) settings.zorv = zorv_beside_me();
  return settings;
}

int serve(ServerSettings settings) {
  // Checked before any port is opened, so a wrong door path shows at the start and not when the
  // first caller has logged in.
  if (access(settings.zorv.c_str(), X_OK) != 0) {
    std::cerr << "zorv-server: cannot run the door " << settings.zorv
              << ": start zorv-server from the game directory, or give --door PATH\n";
    return 1;
  }
  ServerLog log;
  AccountBook accounts;
  std::string err;
  if (!log.open(settings.game_dir + kLogFile, err) ||
      !accounts.load(settings.game_dir + kAccountsFile, err)) {
    std::cerr << "zorv-server: " << err << "\n";
    return 1;
  }
  LoginLimiter limiter;
  LoginDesk desk(accounts, limiter, log);
  // The server uses the log and the desk, and the desk uses the accounts and the limiter, so they
  // are declared in that order: locals are destroyed in reverse.
  Server server(settings, log, desk);
  if (!server.open(err)) {
    log.line("cannot start: " + err);
    std::cerr << "zorv-server: " << err << "\n";
    return 1;
  }
  return server.run();
}

}  // namespace

int main(int argc, char** argv) {
  // Has to come before anything that opens a descriptor.
  keep_standard_descriptors();
  std::string err;
  std::optional<ServerCommand> cmd = parse_server_command(argc, argv, err);
  if (!cmd) {
    std::cerr << "zorv-server: " << err << "\n" << kServerHelp;
    return 2;
  }
  switch (cmd->what) {
    case ServerCommand::What::kHelp: std::cout << kServerHelp; return 0;
    case ServerCommand::What::kRemoveAccount: return remove_account(cmd->account);
    case ServerCommand::What::kCheck: return check_server(completed(cmd->settings), std::cout);
    case ServerCommand::What::kServe: break;
  }
  return serve(completed(cmd->settings));
}
