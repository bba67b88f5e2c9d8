/*
 * Spawns the door's process with its directory, descriptors, session and signals set up through
 * posix_spawn's action list and attributes. The actions run in the child in the order they are
 * added, so the directory change comes first and a relative `errors` path is taken from the game
 * directory.
 */
#include "server/door_start.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>

#include <cstring>
#include <vector>

#include "server/node_files.h"

extern char** environ;

pid_t start_door(const std::string& zorv, const std::string& game_dir, const std::string& door_cfg,
                 int socket, const std::string& errors, std::string& err) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addchdir_np(&files, game_dir.c_str());
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0640);
  // A dup2 onto itself clears close-on-exec in the child only: the server's own copy stays
  // close-on-exec, so no other door inherits it.
  posix_spawn_file_actions_adddup2(&files, socket, kDoorSocket);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  // A blocked signal mask and ignored signals would pass through exec to the door; an empty mask
  // and default actions for the full set undo both.
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> argv = {const_cast<char*>(zorv.c_str()), const_cast<char*>(door_cfg.c_str()),
                             nullptr};
  pid_t pid = -1;
  int rc = posix_spawn(&pid, zorv.c_str(), &files, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&files);
  // posix_spawn returns the error number itself, so the message is made from rc and not from
  // errno.
  if (rc != 0) {
    err = zorv + ": " + std::strerror(rc);
    return -1;
  }
  return pid;
}
