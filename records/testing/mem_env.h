// An Env that keeps its files and directories in memory, for tests (records/env.h).
//
// Its files are byte strings in a map, its directories a set of names; the current
// directory and the root always exist, others are made with add_directory. Temporary
// names are numbered, so a run makes the same names every time. Locks are held per path by
// their FileLock objects; lock_within waits on a condition variable, so another thread's
// release ends the wait at once. Nothing is ever lost: sync_directory and the flush of a
// file do nothing, and what is written is there at once. Each file has a mode, owner and
// group (0644, 0, 0 unless a test gives others); its user is root, so as for root on the
// real file system a file is writable unless no one has a write bit. Symbolic links are
// names that lead to another path: reads, appends, status and exists follow them; a
// rename or a removal acts on the link itself. No modification times are kept: each look
// at a file's status reports a new one, so a file always reads as changed since.
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "records/env.h"

class MemEnv : public Env {
 public:
  MemEnv();
  ~MemEnv() override;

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

  // Makes the directory `dir` (and the ones above it).
  void add_directory(const std::string& dir);
  // Puts a file there with these bytes, replacing any (its directory must exist).
  void put(const std::string& path, const std::string& bytes);
  // The bytes of a file; nothing when there is no file of that name.
  std::optional<std::string> get(const std::string& path) const;
  // Every file, by path.
  std::map<std::string, std::string> files() const;
  // Gives the file at `path` this mode, owner and group.
  void set_status(const std::string& path, unsigned mode, unsigned uid, unsigned gid);
  // Makes `path` a symbolic link to `target` (taken from the link's directory when relative).
  void add_link(const std::string& path, const std::string& target);
  // True when `path` is a symbolic link.
  bool is_link(const std::string& path) const;
  // True while a FileLock of this path is alive.
  bool locked(const std::string& path) const;

 private:
  class File;
  class Lock;
  static std::string normal(const std::string& path);
  bool is_directory(const std::string& path) const;
  bool directory_of_exists(const std::string& path) const;
  std::string resolve_locked(const std::string& path) const;
  std::unique_ptr<FileLock> lock_locked(const std::string& path, int& error);
  void write_to(const std::string& path, std::string_view bytes);
  void unlock(const std::string& path);

  mutable std::mutex mutex_;
  std::condition_variable released_;
  std::map<std::string, std::string> files_;
  std::set<std::string> directories_;
  std::set<std::string> locks_;
  std::map<std::string, FileStatus> statuses_;  // files not 0644 root:root
  std::map<std::string, std::string> links_;    // a link: the path it leads to
  unsigned next_temporary_ = 0;
};
