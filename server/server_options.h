// zorv-server's command line.
#pragma once

#include <optional>
#include <string>

#include "server/server.h"

struct ServerCommand {
  enum class What { kServe, kHelp, kRemoveAccount, kCheck } what = What::kServe;
  ServerSettings settings;  // for kServe (game_dir and zorv left to the caller when unset)
  std::string account;      // for kRemoveAccount
};

// The command of `argv`, or nullopt with `err` saying what is wrong.
std::optional<ServerCommand> parse_server_command(int argc, const char* const* argv,
                                                  std::string& err);

// `zorv-server --help`.
extern const char* const kServerHelp;
