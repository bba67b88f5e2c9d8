// The file system as the game and the sysop's tools use it: Env.
//
// Every game file is read, rewritten, appended to, listed, removed and locked through the
// current Env. The product has one, the real file system (PosixEnv, records/posix_env.h).
// Tests put another in place for a scope (EnvScope): one that keeps its files in memory, or
// one that fails a chosen write or "crashes" part way through a visit (MemEnv and FaultEnv,
// records/testing/, which only tests, benchmarks and fuzz targets link). The free functions
// that the game calls (record_file.h, text_file.h, install_files.h, game_lock.h) are built on
// the current Env, so no caller knows or cares which one it is.
//
// The interface is narrow on purpose: it holds the few system calls the game's file code
// needs, not that code itself. The crash-safe rewrite (write_file_atomic: a temporary file
// beside the old one, written, flushed, renamed over it, the directory flushed) is written
// once, over these calls, so a fake that fails one of them tests the real sequence.
//
// Contracts shared by every implementation:
// - Errors are errno values (ENOENT, EACCES, ENOSPC, EIO, EWOULDBLOCK, ...); 0 is success.
//   The callers turn them into their texts with strerror, so a fake that fails with ENOSPC
//   produces exactly the words a full disk does.
// - Paths are as the game forms them: relative to the current directory or absolute, with
//   '/' between directory and name. "" as a directory is the current one.
// - Nothing is cached: each call sees what the calls before it did, whatever Env made them.
// - An Env is used from one thread at a time, except PosixEnv (no state) and MemEnv (one
//   mutex), which any thread may use.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What Env::status tells of a file.
struct FileStatus {
  unsigned mode = 0644;  // its permission bits (07777)
  unsigned uid = 0;      // its owner
  unsigned gid = 0;      // its group
  // True when this user may replace it. A file with no write bit for anyone is read-only
  // for every user, root too: that is how a sysop says "leave it alone".
  bool writable = true;
  long long size = 0;         // in bytes
  long long modified_ns = 0;  // the time of its last change, in nanoseconds since 1970
};

// A new file open for writing, from Env::create_temporary.
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  // Writes the start of `bytes` and returns how many bytes it wrote (at least 1 unless
  // `bytes` is empty), or -1 with `error` set. As with write(2), fewer than asked is no
  // error: the caller writes the rest.
  virtual long write(std::string_view bytes, int& error) = 0;
  // Flushes the file's data to the disk, then closes it; 0 when both worked, else the
  // error of the first that failed. The file is closed either way.
  virtual int sync_and_close() = 0;
  // Closes the file without a flush (after a failed write). Also done by the destructor.
  virtual void close() = 0;
};

// A held lock on a lock file, from Env::try_lock or Env::lock_within; the destructor
// releases it.
class FileLock {
 public:
  virtual ~FileLock() = default;
  // Replaces what the lock file holds by `note` (who holds the lock), for a program that
  // is refused the lock to read with read_file. 0 when written. A lock without a file of
  // its own keeps no note.
  virtual int write_note(std::string_view note) {
    (void)note;
    return 0;
  }
};

class Env {
 public:
  virtual ~Env() = default;

  // The Env the free functions use now: the real file system unless a test has put
  // another in place with EnvScope.
  static Env& current();

  // Reads the whole file at `path` into `buffer` (its own storage reused); 0 when read,
  // ENOENT when there is no such file, another error when it is there but cannot be
  // opened or read (a directory, no permission, an I/O error). On an error `buffer` is
  // unspecified.
  virtual int read_file(const std::string& path, std::string& buffer) = 0;

  // Makes a new file with a name of its own, open for writing: `path` comes in ending with
  // six 'X's, which are replaced by the name made (as mkstemp does). Its mode is 0644, or,
  // when it is to replace a file (`replacing` not null), that file's mode, and its owner
  // and group as far as this user may give them. Null with `error` set when it cannot (no
  // such directory, a read-only one, no room).
  virtual std::unique_ptr<WritableFile> create_temporary(std::string& path,
                                                         const FileStatus* replacing,
                                                         int& error) = 0;

  // Fills `status` for the file at `path`, a symbolic link followed: 0, ENOENT when there
  // is none, or the error that kept it from being looked at.
  virtual int status(const std::string& path, FileStatus& status) = 0;

  // The path that a symbolic link at `path` leads to at the end of its chain (a relative
  // link taken from the link's own directory); `path` itself when it is no link. A rewrite
  // replaces that file, so the link stays a link.
  virtual std::string resolve_link(const std::string& path) = 0;

  // Renames `from` to `to`, replacing `to` when it exists, in one step: a reader sees the
  // old `to` or the new one, never neither. Durable only once the directory is flushed.
  virtual int rename(const std::string& from, const std::string& to) = 0;

  // Flushes the directory `dir` itself, so the renames, creations and removals made in it
  // survive a power loss. Best effort: nothing is reported.
  virtual void sync_directory(const std::string& dir) = 0;

  // Appends `bytes` to the file at `path` in one write, creating it when missing. The data
  // is not flushed to the disk. 0 when all of it was written.
  virtual int append_file(const std::string& path, std::string_view bytes) = 0;

  // Removes the file at `path`.
  virtual int remove(const std::string& path) = 0;

  // True when something (a file or a directory) is there under that name.
  virtual bool exists(const std::string& path) = 0;

  // The names in the directory `dir` (with "." and "..", in no order); none when it cannot
  // be read.
  virtual std::vector<std::string> list_directory(const std::string& dir) = 0;

  // Takes the exclusive lock on the lock file `path` (created when missing) without
  // waiting. Null with `error` EWOULDBLOCK when another holder has it, or the error that
  // kept the lock file from opening. A lock is held by its FileLock, not by the process:
  // a second try_lock of the same path fails even in the process that holds the first.
  // The real one is an flock, which the kernel drops when the process ends.
  virtual std::unique_ptr<FileLock> try_lock(const std::string& path, int& error) = 0;

  // The same, waiting up to `timeout_ms` milliseconds for another holder to let go.
  // Null with `error` EWOULDBLOCK when the time ran out.
  virtual std::unique_ptr<FileLock> lock_within(const std::string& path, int timeout_ms,
                                                int& error) = 0;
};

// Puts `env` in place of the current Env for its lifetime, then puts back the one before.
// REQUIRES: `env` outlives the scope; scopes end in the reverse order of their start; no
// other thread uses the free functions while a scope starts or ends.
class EnvScope {
 public:
  explicit EnvScope(Env& env);
  ~EnvScope();
  EnvScope(const EnvScope&) = delete;
  EnvScope& operator=(const EnvScope&) = delete;

 private:
  Env* previous_;
};

// The directory of a path, for sync_directory: "." for a bare name, "/" for one at the root.
std::string directory_of(const std::string& path);
