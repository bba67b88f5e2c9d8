/*
 * Wraps a base Env and makes chosen writes fail, or stops all changes at a chosen point, to show
 * what a program leaves on disk. Each rewrite or append takes the next index in writes_, and
 * faults and the rename crash are planned by that index, so they must be set before the write
 * begins. Beside the real files it keeps a model: names_ maps a path to its current and its
 * durable node, and a node holds the data written and the data last flushed. A power loss rebuilds
 * the files from that model. After a crash, changes report success but do nothing.
 */
#include "records/testing/fault_env.h"

#include <cerrno>

namespace {

// A path as a key: without a leading "./" and a final '/'.
std::string key(const std::string& path) {
  // One spelling per file, or faults and names would miss each other: "././a/" becomes "a". A lone
  // "/" stays.
  std::string p = path;
  while (p.starts_with("./")) p.erase(0, 2);
  while (p.size() > 1 && p.ends_with('/')) p.pop_back();
  return p;
}

std::string directory_key(const std::string& path) {
  // Folds "." the same way as sync_directory does, since the two results are compared.
  const std::string d = directory_of(key(path));
  return d == "." ? "" : d;
}

// The file a temporary of write_file_atomic stands in for: its name less ".tmpXXXXXX".
std::string rewritten_file(const std::string& temporary) {
  // "a.dat.tmpAB12CD" gives "a.dat". The min keeps the length from wrapping on a name under six
  // characters.
  std::string p = temporary.substr(0, temporary.size() - std::min<size_t>(6, temporary.size()));
  if (p.ends_with(".tmp")) p.resize(p.size() - 4);
  return p;
}

}  // namespace

const char* fault_name(Fault fault) {
  switch (fault) {
    case Fault::kShortWrite: return "short write";
    case Fault::kNoSpace: return "no space";
    case Fault::kNoSpaceMidway: return "no space midway";
    case Fault::kIoError: return "I/O error";
    case Fault::kSyncFails: return "flush fails";
    case Fault::kRenameFails: return "rename fails";
    case Fault::kReadOnlyFile: return "read-only file";
    case Fault::kReadOnlyDirectory: return "read-only directory";
  }
  return "?";
}

const char* crash_name(Crash crash) {
  return crash == Crash::kProcessKill ? "process kill" : "power loss";
}

// A temporary of a rewrite, its writes and flush passed on unless a fault or the crash
// stops them.
class FaultEnv::File : public WritableFile {
 public:
  File(FaultEnv& env, std::unique_ptr<WritableFile> base, int index, int node)
      : env_(env), base_(std::move(base)), index_(index), node_(node) {}

  long write(std::string_view bytes, int& error) override {
    if (env_.crashed_) return static_cast<long>(bytes.size());
    size_t may_land = bytes.size();
    const int planned = env_.planned_write_error(index_, bytes.size(), may_land);
    if (planned != 0) {
      env_.note_error(index_, planned);
      error = planned;
      return -1;
    }
    // With the crash set at 100 bytes and 90 written, a 30-byte write lands 10, then crashes and
    // still returns 30.
    const size_t land = env_.bytes_before_crash(may_land);
    std::string_view rest = bytes.substr(0, land);
    while (!rest.empty()) {
      const long w = base_->write(rest, error);
      if (w < 0) {
        env_.note_error(index_, error);
        return -1;
      }
      env_.account(index_, node_, rest.substr(0, static_cast<size_t>(w)));
      rest.remove_prefix(static_cast<size_t>(w));
    }
    if (env_.crash_due()) {
      env_.crash();
      return static_cast<long>(bytes.size());
    }
    // Less than the full size after a short write, so the caller has to go on with the rest.
    return static_cast<long>(land);
  }

  int sync_and_close() override {
    if (env_.crashed_) return 0;
    if (env_.fault_of(index_) == Fault::kSyncFails) {
      // Closed without a flush, so `synced` is left as it was and a power loss loses this data.
      base_->close();
      env_.note_error(index_, EIO);
      return EIO;
    }
    const int error = base_->sync_and_close();
    if (error == 0)
      env_.nodes_[static_cast<size_t>(node_)].synced = env_.nodes_[static_cast<size_t>(node_)].data;
    else
      env_.note_error(index_, error);
    return error;
  }

  void close() override { base_->close(); }

 private:
  FaultEnv& env_;
  std::unique_ptr<WritableFile> base_;
  int index_, node_;
};

// The temporary of a rewrite begun after the crash: it takes everything and keeps nothing.
class FaultEnv::DeadFile : public WritableFile {
 public:
  long write(std::string_view bytes, int&) override { return static_cast<long>(bytes.size()); }
  int sync_and_close() override { return 0; }
  void close() override {}
};

FaultEnv::FaultEnv(Env& base) : base_(base) {}

FaultEnv::~FaultEnv() = default;

// `index` counts rewrites and appends together from 0; a second fault for the same index replaces
// the first.
void FaultEnv::fail_write(int index, Fault fault) { faults_[index] = fault; }

// The crash comes once `bytes` have landed over all writes; 0 means before the first change, and a
// negative number turns this trigger off.
void FaultEnv::crash_after_bytes(long bytes, Crash model) {
  crash_bytes_ = bytes;
  crash_model_ = model;
}

void FaultEnv::crash_after_rename(int index, Crash model) {
  // Both crash plans share one model: the later call decides it.
  crash_rename_ = index;
  crash_model_ = model;
}

std::optional<Fault> FaultEnv::fault_of(int index) const {
  auto it = faults_.find(index);
  if (it == faults_.end()) return std::nullopt;
  return it->second;
}

int FaultEnv::planned_write_error(int index, size_t size, size_t& may_land) {
  may_land = size;
  if (disk_full_) {
    may_land = 0;
    return ENOSPC;
  }
  const std::optional<Fault> fault = fault_of(index);
  // Only the first write of an index meets its fault; a full disk, checked above, holds for every
  // index.
  if (!fault || !first_write_.insert(index).second) return 0;
  switch (*fault) {
    case Fault::kShortWrite: may_land = size > 1 ? size / 2 : size; return 0;
    case Fault::kNoSpaceMidway:
      disk_full_ = true;
      // Of 30 bytes 15 land and the next write gets ENOSPC; a single byte halves to 0 and fails at
      // once.
      may_land = size / 2;
      return may_land > 0 ? 0 : ENOSPC;
    case Fault::kIoError: may_land = 0; return EIO;
    default: return 0;
  }
}

// For a rewrite `path` is the file being replaced, not its temporary, so a read-only file fails at
// the rename and a read-only directory already at the creation of the temporary.
void FaultEnv::start_write(int index, const std::string& path) {
  const std::optional<Fault> fault = fault_of(index);
  if (fault == Fault::kNoSpace) disk_full_ = true;
  if (fault == Fault::kReadOnlyFile) read_only_files_.insert(key(path));
  if (fault == Fault::kReadOnlyDirectory) read_only_directories_.insert(directory_key(path));
  if (crash_due()) crash();
}

int FaultEnv::read_only_error(const std::string& path) const {
  if (read_only_files_.count(key(path))) return EACCES;
  if (read_only_directories_.count(directory_key(path))) return EROFS;
  return 0;
}

bool FaultEnv::crash_due() const {
  return !crashed_ && crash_bytes_ >= 0 && bytes_written_ >= crash_bytes_;
}

size_t FaultEnv::bytes_before_crash(size_t bytes) const {
  if (crash_bytes_ < 0) return bytes;
  return std::min(bytes, static_cast<size_t>(std::max(0L, crash_bytes_ - bytes_written_)));
}

void FaultEnv::account(int index, int node, std::string_view landed) {
  bytes_written_ += static_cast<long>(landed.size());
  writes_[static_cast<size_t>(index)].bytes += landed.size();
  writes_[static_cast<size_t>(index)].data.append(landed);
  if (node >= 0) nodes_[static_cast<size_t>(node)].data.append(landed);
}

// Keeps the first error of a write. An index of -1, from a rename of a file that is no temporary,
// has no record; an error of 0 changes nothing.
void FaultEnv::note_error(int index, int error) {
  if (index >= 0 && writes_[static_cast<size_t>(index)].error == 0)
    writes_[static_cast<size_t>(index)].error = error;
}

void FaultEnv::crash() {
  crashed_ = true;
  // A killed process loses nothing it wrote: the system still holds it.
  if (crash_model_ != Crash::kPowerLoss) return;
  // Every name goes back to what its directory's last flush made durable, with the data
  // its file had at its own last flush.
  for (const auto& [path, n] : names_) {
    if (n.current == n.durable &&
        (n.durable < 0 || nodes_[static_cast<size_t>(n.durable)].data ==
                              nodes_[static_cast<size_t>(n.durable)].synced))
      continue;
    // A name with no durable node, such as a temporary in a directory not flushed since, is only
    // removed.
    base_.remove(path);
    if (n.durable >= 0) base_.append_file(path, nodes_[static_cast<size_t>(n.durable)].synced);
  }
}

// Call it before changing the file: the first mention of a path reads the disk and takes what is
// there as durable.
FaultEnv::Name& FaultEnv::name(const std::string& path) {
  const std::string k = key(path);
  auto it = names_.find(k);
  if (it != names_.end()) return it->second;
  Name n;
  std::string bytes;
  if (base_.read_file(path, bytes) == 0) n.current = n.durable = new_node(bytes, bytes);
  return names_[k] = n;
}

int FaultEnv::new_node(std::string data, std::string synced) {
  nodes_.push_back({std::move(data), std::move(synced)});
  return static_cast<int>(nodes_.size()) - 1;
}

// Reads, status, listings and locks go straight to the base, even after a crash, and show what it
// left.
int FaultEnv::read_file(const std::string& path, std::string& buffer) {
  return base_.read_file(path, buffer);
}

std::unique_ptr<WritableFile> FaultEnv::create_temporary(std::string& path,
                                                         const FileStatus* replacing, int& error) {
  const int index = static_cast<int>(writes_.size());
  writes_.push_back({WriteRecord::kRewrite, rewritten_file(path), bytes_written_, 0, {}, false, 0});
  start_write(index, writes_.back().path);
  if (crashed_) {
    // Fills in the last six characters as a real creation would; `path` must have that many.
    path.replace(path.size() - 6, 6, "crash0");
    return std::make_unique<DeadFile>();
  }
  if ((error = read_only_error(path)) != 0) {
    note_error(index, error);
    return nullptr;
  }
  std::unique_ptr<WritableFile> file = base_.create_temporary(path, replacing, error);
  if (!file) {
    note_error(index, error);
    return nullptr;
  }
  const int node = new_node("", "");
  // Set directly, since name() would find the new file on disk and take it as durable.
  names_[key(path)] = Name{node, -1};
  temporary_write_[key(path)] = index;
  return std::make_unique<File>(*this, std::move(file), index, node);
}

int FaultEnv::rename(const std::string& from, const std::string& to) {
  if (crash_due()) crash();
  if (crashed_) return 0;
  auto it = temporary_write_.find(key(from));
  const int index = it == temporary_write_.end() ? -1 : it->second;
  int error = index >= 0 && fault_of(index) == Fault::kRenameFails ? EIO : read_only_error(to);
  if (error == 0) error = read_only_error(from);
  if (error == 0) {
    Name& source = name(from);
    Name& target = name(to);
    error = base_.rename(from, to);
    if (error == 0) {
      // Only `current` moves. Until sync_directory a power loss gives `to` its old file back.
      target.current = source.current;
      source.current = -1;
    }
  }
  if (error != 0) {
    note_error(index, error);
    return error;
  }
  if (it != temporary_write_.end()) temporary_write_.erase(it);
  if (index >= 0) writes_[static_cast<size_t>(index)].renamed = true;
  // After the rename but before the caller can flush the directory, so a power loss undoes it.
  if (index >= 0 && index == crash_rename_) crash();
  return 0;
}

void FaultEnv::sync_directory(const std::string& dir) {
  if (crash_due()) crash();
  if (crashed_) return;
  base_.sync_directory(dir);
  const std::string d = key(dir) == "." ? "" : key(dir);
  // A removed name has no current node, so this makes its removal durable as well.
  for (auto& [path, n] : names_)
    if (directory_key(path) == d) n.durable = n.current;
}

int FaultEnv::append_file(const std::string& path, std::string_view bytes) {
  const int index = static_cast<int>(writes_.size());
  writes_.push_back({WriteRecord::kAppend, path, bytes_written_, 0, {}, false, 0});
  start_write(index, path);
  if (crashed_) return 0;
  int error = read_only_error(path);
  if (error != 0) {
    note_error(index, error);
    return error;
  }
  Name& n = name(path);
  if (n.current < 0) n.current = new_node("", "");
  const int node = n.current;
  // One write() as the program makes it; a short one goes on with the rest, as stdio does.
  size_t done = 0;
  // Runs once even for no bytes, so an empty append still reaches the base.
  do {
    size_t may_land = bytes.size() - done;
    error = planned_write_error(index, may_land, may_land);
    if (error != 0 && may_land == 0) break;
    // A chunk lands whole or not at all: with 5 bytes left before the crash, none of 12 are
    // written.
    if (bytes_before_crash(may_land) < may_land) {
      crash();  // the crash comes before this write()
      return 0;
    }
    const std::string_view chunk = bytes.substr(done, may_land);
    if ((error = base_.append_file(path, chunk)) != 0) break;
    // Nothing here flushes, so `synced` stays behind `data` and a power loss takes the appended
    // bytes away.
    account(index, node, chunk);
    done += chunk.size();
    if (crash_due()) {
      crash();
      return 0;
    }
  } while (done < bytes.size());
  note_error(index, error);
  return error;
}

int FaultEnv::remove(const std::string& path) {
  if (crash_due()) crash();
  if (crashed_) return 0;
  int error = read_only_error(path);
  if (error != 0) return error;
  Name& n = name(path);
  error = base_.remove(path);
  if (error == 0) n.current = -1;
  temporary_write_.erase(key(path));
  return error;
}

int FaultEnv::status(const std::string& path, FileStatus& status) {
  return base_.status(path, status);
}

std::string FaultEnv::resolve_link(const std::string& path) { return base_.resolve_link(path); }

bool FaultEnv::exists(const std::string& path) { return base_.exists(path); }

std::vector<std::string> FaultEnv::list_directory(const std::string& dir) {
  return base_.list_directory(dir);
}

std::unique_ptr<FileLock> FaultEnv::try_lock(const std::string& path, int& error) {
  return base_.try_lock(path, error);
}

std::unique_ptr<FileLock> FaultEnv::lock_within(const std::string& path, int timeout_ms,
                                                int& error) {
  return base_.lock_within(path, timeout_ms, error);
}
