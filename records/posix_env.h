// The real file system behind the Env interface (records/env.h): the one the game, zorvcfg
// and questry use, and the default of Env::current().
#pragma once

#include "records/env.h"

// Each call is the system calls it names (open, read, mkstemp, write, fsync, rename,
// unlink, opendir, flock, stat, readlink); it keeps no state of its own, so any thread may use it.
class PosixEnv : public Env {
 public:
  int read_file(const std::string& path, std::string& buffer) override;
  std::unique_ptr<WritableFile> create_temporary(std::string& path, const FileStatus* replacing,
                                                 int& error) override;
  int status(const std::string& path, FileStatus& status) override;
  std::string resolve_link(const std::string& path) override;
  int rename(const std::string& from, const std::string& to) override;
  void sync_directory(const std::string& dir) override;
  int append_file(const std::string& path, std::string_view bytes) override;
  int remove(const std::string& path) override;
  bool exists(const std::string& path) override;
  std::vector<std::string> list_directory(const std::string& dir) override;
  std::unique_ptr<FileLock> try_lock(const std::string& path, int& error) override;
  std::unique_ptr<FileLock> lock_within(const std::string& path, int timeout_ms,
                                        int& error) override;
};

// The one PosixEnv of the process.
PosixEnv& posix_env();
