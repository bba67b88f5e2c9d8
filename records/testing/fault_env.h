// An Env that makes the writes of another Env fail, or stops them as a crash would: for
// tests that run a visit once per write and per fault (records/env.h).
//
// It passes every call on to the Env it wraps and names and counts every write: a rewrite
// (write_file_atomic: a temporary file, its data, its flush, its rename) or an append. A
// rewrite is named after the file it replaces: the temporary's name without ".tmp" and its
// six characters. A test runs a visit once to learn its writes (writes()), then runs it
// again for each write with one fault planned on it:
//
// | fault                | what write `index` meets                                          |
// |----------------------|-------------------------------------------------------------------|
// | kShortWrite          | its first write() takes half the bytes; the rest goes on normally |
// | kNoSpace             | the disk is full from its start: every write() of data from then  |
// |                      | on fails with ENOSPC, nothing of it lands                         |
// | kNoSpaceMidway       | the disk fills in it: half of its first write() lands, then every |
// |                      | write() fails with ENOSPC                                         |
// | kIoError             | its first write() fails with EIO                                  |
// | kSyncFails           | the flush of its temporary file fails with EIO (rewrites only)    |
// | kRenameFails         | its rename fails with EIO (rewrites only)                         |
// | kReadOnlyFile        | its file is read-only from then on: a rename over it, an append   |
// |                      | to it or its removal fails with EACCES                            |
// | kReadOnlyDirectory   | its directory is read-only from then on: creating, renaming,      |
// |                      | appending or removing anything in it fails with EROFS             |
//
// or with a crash: after `bytes` bytes of data have reached the files (counted over every
// write() and append of the run), or right after the rename of write `index` (before its
// directory is flushed). A write() into a temporary that holds the crash point lands the
// bytes before it, so a temporary can be cut anywhere, mid-record too; an append is one
// small write() that a kill does not cut, so a crash point inside it comes before it. From
// the crash on nothing more reaches the files, but every call tells the program it worked,
// so it runs on as a process would that does not know it is dead. The files are then left
// as one of two deterministic models says:
//
// - kProcessKill: everything that reached the files stays (the kernel has it): a SIGKILL.
// - kPowerLoss: what was not yet durable is undone. A file's data is durable once the file
//   is flushed (sync_and_close); a name (created by a temporary, an append or a rename,
//   removed by remove) is durable once its directory is flushed (sync_directory). So every
//   name of a directory not flushed since it changed goes back to what it was at its last
//   flush, holding the data its file had at its last flush: a temporary not yet flushed
//   with its directory vanishes, a rename not yet flushed is undone, an append is lost.
//   Files that were there before the FaultEnv first touched them count as durable.
//
// A FaultEnv is used from one thread. The Env it wraps must outlive it.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "records/env.h"

enum class Fault {
  kShortWrite,
  kNoSpace,
  kNoSpaceMidway,
  kIoError,
  kSyncFails,
  kRenameFails,
  kReadOnlyFile,
  kReadOnlyDirectory,
};

// Its name, for test traces: "short write", "no space", ...
const char* fault_name(Fault fault);

enum class Crash { kProcessKill, kPowerLoss };

const char* crash_name(Crash crash);

// One write of a run.
struct WriteRecord {
  enum Kind { kRewrite, kAppend } kind;
  std::string path;      // the file it replaces or appends to
  long first_byte = 0;   // how many bytes of data the run had written before it
  size_t bytes = 0;      // the bytes of data that reached the file: data.size()
  std::string data;      // those bytes
  bool renamed = false;  // a rewrite whose temporary was renamed over the file
  int error = 0;         // the first error the program was told of, 0 when none
};

class FaultEnv : public Env {
 public:
  explicit FaultEnv(Env& base);
  ~FaultEnv() override;

  // Plans `fault` on write number `index` (0 is the run's first write).
  void fail_write(int index, Fault fault);
  // Plans a crash once `bytes` bytes of data have reached the files (0: before any write).
  void crash_after_bytes(long bytes, Crash model);
  // Plans a crash right after the rename of write number `index`.
  void crash_after_rename(int index, Crash model);

  // The writes of the run so far, in order.
  const std::vector<WriteRecord>& writes() const { return writes_; }
  // The bytes of data that reached the files (or would have, after a crash).
  long bytes_written() const { return bytes_written_; }
  // True once the planned crash has come.
  bool crashed() const { return crashed_; }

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

 private:
  class File;
  class DeadFile;

  // What a power loss would leave under a name: a node (-1: nothing), now and as flushed.
  struct Name {
    int current = -1;
    int durable = -1;
  };
  // The data of a file, now and as last flushed.
  struct Node {
    std::string data;
    std::string synced;
  };

  std::optional<Fault> fault_of(int index) const;
  // The planned error of a write() of `bytes` bytes by write `index` (0: none), and how
  // many of them may land first.
  int planned_write_error(int index, size_t size, size_t& may_land);
  int read_only_error(const std::string& path) const;
  // Lands up to `bytes`; returns how many landed before a crash point (all when none).
  size_t bytes_before_crash(size_t bytes) const;
  void note_error(int index, int error);
  // The persistent faults that begin with write `index` of `path`; then a crash now due.
  void start_write(int index, const std::string& path);
  bool crash_due() const;
  // `landed` bytes of write `index` reached node `node` (-1: none).
  void account(int index, int node, std::string_view landed);
  void crash();
  Name& name(const std::string& path);
  int new_node(std::string data, std::string synced);

  Env& base_;
  std::map<int, Fault> faults_;
  long crash_bytes_ = -1;
  int crash_rename_ = -1;
  Crash crash_model_ = Crash::kProcessKill;
  bool crashed_ = false;
  bool disk_full_ = false;
  std::set<std::string> read_only_files_, read_only_directories_;
  std::set<int> first_write_;  // writes whose planned fault at their first write() has come
  std::vector<WriteRecord> writes_;
  std::map<std::string, int> temporary_write_;  // a live temporary's name: its write
  long bytes_written_ = 0;
  std::map<std::string, Name> names_;
  std::vector<Node> nodes_;
};
