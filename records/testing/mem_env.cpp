/*
 * Keeps a whole file system in maps and sets keyed by normalized path, so that tests run without a
 * disk. A rewrite goes through it as create_temporary, writes through the returned File, then
 * rename, which moves the bytes and the status to the new name. Files, links, statuses and held
 * locks share one mutex that is not recursive: the entry points take it, while helpers such as
 * is_directory, resolve_locked and lock_locked expect it held and must not call back into an entry
 * point. File and Lock objects refer to their MemEnv, which must outlive them.
 */
#include "records/testing/mem_env.h"

#include <atomic>
#include <cerrno>
#include <chrono>

namespace {

// The path of an entry of the file map or of the directory set.
const std::string& entry_path(const std::string& path) { return path; }
// This overload lets the one lambda in list_directory walk both the maps and the directory set.
const std::string& entry_path(const std::pair<const std::string, std::string>& file) {
  return file.first;
}

}  // namespace

// Holds the path rather than the bytes, so its writes must come before the rename: a later one
// would start a new file under the temporary's name.
class MemEnv::File : public WritableFile {
 public:
  File(MemEnv& env, std::string path) : env_(env), path_(std::move(path)) {}
  long write(std::string_view bytes, int& error) override {
    if (closed_) {
      error = EBADF;
      return -1;
    }
    env_.write_to(path_, bytes);
    return static_cast<long>(bytes.size());
  }
  int sync_and_close() override {
    const bool was_closed = closed_;
    closed_ = true;
    return was_closed ? EBADF : 0;
  }
  void close() override { closed_ = true; }

 private:
  MemEnv& env_;
  std::string path_;
  bool closed_ = false;
};

// Its lifetime is the lock's. The destructor takes the environment's mutex, so a Lock must not be
// destroyed by a thread that already holds it.
class MemEnv::Lock : public FileLock {
 public:
  Lock(MemEnv& env, std::string path) : env_(env), path_(std::move(path)) {}
  ~Lock() override { env_.unlock(path_); }
  // The note replaces the lock file's bytes, as the real one's is written in place.
  int write_note(std::string_view note) override {
    env_.put(path_, std::string(note));
    return 0;
  }

 private:
  MemEnv& env_;
  std::string path_;
};

MemEnv::MemEnv() { directories_ = {"", "/"}; }

MemEnv::~MemEnv() = default;

// Gives the spelling used as a key: "./a/" becomes "a", "." becomes "" and "/" stays. Inner "."
// and ".." parts are not resolved.
std::string MemEnv::normal(const std::string& path) {
  std::string p = path;
  while (p.starts_with("./")) p.erase(0, 2);
  if (p == ".") p.clear();
  while (p.size() > 1 && p.ends_with('/')) p.pop_back();
  return p;
}

bool MemEnv::is_directory(const std::string& path) const {
  return directories_.count(normal(path)) > 0;
}

// Finds the parent by the last slash: "a" gives "", "/a" gives "/", "/game/a" gives "/game".
bool MemEnv::directory_of_exists(const std::string& path) const {
  const std::string p = normal(path);
  const size_t slash = p.rfind('/');
  return is_directory(slash == std::string::npos ? "" : slash == 0 ? "/" : p.substr(0, slash));
}

void MemEnv::write_to(const std::string& path, std::string_view bytes) {
  std::lock_guard<std::mutex> hold(mutex_);
  files_[normal(path)].append(bytes);
}

void MemEnv::add_directory(const std::string& dir) {
  std::lock_guard<std::mutex> hold(mutex_);
  std::string p = normal(dir);
  // For "/a/b" this adds "/a/b" and "/a", then stops at "/", which the constructor has already
  // added.
  while (!p.empty() && p != "/") {
    directories_.insert(p);
    const size_t slash = p.rfind('/');
    p = slash == std::string::npos ? "" : slash == 0 ? "/" : p.substr(0, slash);
  }
}

void MemEnv::put(const std::string& path, const std::string& bytes) {
  std::lock_guard<std::mutex> hold(mutex_);
  files_[normal(path)] = bytes;
}

std::optional<std::string> MemEnv::get(const std::string& path) const {
  std::lock_guard<std::mutex> hold(mutex_);
  auto it = files_.find(normal(path));
  if (it == files_.end()) return std::nullopt;
  return it->second;
}

std::map<std::string, std::string> MemEnv::files() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return files_;
}

// The status is stored under the name given, without following a link; status() looks under the
// resolved name, so set it on the target.
void MemEnv::set_status(const std::string& path, unsigned mode, unsigned uid, unsigned gid) {
  std::lock_guard<std::mutex> hold(mutex_);
  FileStatus& s = statuses_[normal(path)];
  // Only the permission, set-id and sticky bits are kept; file type bits are dropped.
  s.mode = mode & 07777;
  s.uid = uid;
  s.gid = gid;
}

void MemEnv::add_link(const std::string& path, const std::string& target) {
  std::lock_guard<std::mutex> hold(mutex_);
  const std::string p = normal(path);
  const size_t slash = p.rfind('/');
  // A link "/game/a" to "b" is stored as leading to "/game/b", so following it needs no further
  // knowledge of where the link lies.
  links_[p] = target.starts_with('/') || slash == std::string::npos
                  ? normal(target)
                  : normal(p.substr(0, slash) + "/" + target);
}

bool MemEnv::is_link(const std::string& path) const {
  std::lock_guard<std::mutex> hold(mutex_);
  return links_.count(normal(path)) > 0;
}

std::string MemEnv::resolve_locked(const std::string& path) const {
  std::string p = normal(path);
  // The limit ends a loop of links; the path then stands for itself, as if it were no link.
  for (int hops = 0; hops < 40; ++hops) {
    auto it = links_.find(p);
    if (it == links_.end()) return p;
    p = it->second;
  }
  return normal(path);
}

std::string MemEnv::resolve_link(const std::string& path) {
  std::lock_guard<std::mutex> hold(mutex_);
  return links_.count(normal(path)) ? resolve_locked(path) : path;
}

int MemEnv::status(const std::string& path, FileStatus& status) {
  std::lock_guard<std::mutex> hold(mutex_);
  const std::string p = resolve_locked(path);
  if (!files_.count(p) && !is_directory(p)) return ENOENT;
  auto it = statuses_.find(p);
  status = it == statuses_.end() ? FileStatus{} : it->second;
  // Worked out at each look, as is the size, because the stored status may be a copy of another
  // file's from create_temporary.
  status.writable = (status.mode & 0222) != 0;
  auto file = files_.find(p);
  status.size = file == files_.end() ? 0 : static_cast<long long>(file->second.size());
  // No times are kept: every look reports a time of its own, later than any before it.
  static std::atomic<long long> looks{0};
  // The counter is shared by all MemEnv objects, whose mutexes differ, hence the atomic.
  status.modified_ns = ++looks;
  return 0;
}

bool MemEnv::locked(const std::string& path) const {
  std::lock_guard<std::mutex> hold(mutex_);
  return locks_.count(normal(path)) > 0;
}

int MemEnv::read_file(const std::string& path, std::string& buffer) {
  std::lock_guard<std::mutex> hold(mutex_);
  if (is_directory(path)) return EISDIR;
  auto it = files_.find(resolve_locked(path));
  if (it == files_.end()) return ENOENT;
  buffer.assign(it->second);
  return 0;
}

std::unique_ptr<WritableFile> MemEnv::create_temporary(std::string& path,
                                                       const FileStatus* replacing, int& error) {
  std::lock_guard<std::mutex> hold(mutex_);
  if (!path.ends_with("XXXXXX")) {
    error = EINVAL;
    return nullptr;
  }
  if (!directory_of_exists(path)) {
    error = ENOENT;
    return nullptr;
  }
  std::string name;
  // With the counter at 12, "f.XXXXXX" becomes "f.000012"; numbers whose name is already a file
  // are skipped.
  do {
    const std::string number = std::to_string(next_temporary_++);
    name = path.substr(0, path.size() - 6) + std::string(6 - number.size(), '0') + number;
  } while (files_.count(normal(name)));
  path = name;
  // Makes the empty file at once, so the name is taken before the first write.
  files_[normal(path)];
  if (replacing) statuses_[normal(path)] = *replacing;
  return std::make_unique<File>(*this, path);
}

int MemEnv::rename(const std::string& from, const std::string& to) {
  std::lock_guard<std::mutex> hold(mutex_);
  auto it = files_.find(normal(from));
  if (it == files_.end()) return ENOENT;
  if (is_directory(to)) return EISDIR;
  if (!directory_of_exists(to)) return ENOENT;
  std::string bytes = std::move(it->second);
  files_.erase(it);
  files_[normal(to)] = std::move(bytes);
  // A link at the target name gives way to the file; left in place, reads would still follow it.
  links_.erase(normal(to));
  // The replaced file's status must go first, or a source without one of its own would inherit it.
  statuses_.erase(normal(to));
  auto status = statuses_.find(normal(from));
  if (status != statuses_.end()) {
    statuses_[normal(to)] = status->second;
    statuses_.erase(normal(from));
  }
  return 0;
}

void MemEnv::sync_directory(const std::string&) {}

int MemEnv::append_file(const std::string& path, std::string_view bytes) {
  std::lock_guard<std::mutex> hold(mutex_);
  const std::string p = resolve_locked(path);
  if (is_directory(p)) return EISDIR;
  if (!directory_of_exists(p)) return ENOENT;
  files_[p].append(bytes);
  return 0;
}

int MemEnv::remove(const std::string& path) {
  std::lock_guard<std::mutex> hold(mutex_);
  const std::string p = normal(path);
  if (is_directory(p)) {
    for (const auto& [name, bytes] : files_)
      if (name.starts_with(p + "/")) return ENOTEMPTY;
    directories_.erase(p);
    return 0;
  }
  // The link is tried first, so its target stays.
  if (links_.erase(p) > 0) return 0;
  statuses_.erase(p);
  return files_.erase(p) > 0 ? 0 : ENOENT;
}

bool MemEnv::exists(const std::string& path) {
  std::lock_guard<std::mutex> hold(mutex_);
  const std::string p = resolve_locked(path);
  return is_directory(p) || files_.count(p) > 0;
}

std::vector<std::string> MemEnv::list_directory(const std::string& dir) {
  std::lock_guard<std::mutex> hold(mutex_);
  std::vector<std::string> names;
  const std::string d = normal(dir);
  if (!is_directory(d)) return names;
  names = {".", ".."};
  // For "/game" the prefix is "/game/": "/game/a" leaves "a" and is listed, "/game/sub/b" leaves
  // "sub/b" and is not.
  const std::string prefix = d.empty() ? "" : d == "/" ? "/" : d + "/";
  auto add_children = [&](const auto& paths) {
    for (const auto& entry : paths) {
      const std::string& p = entry_path(entry);
      if (p.empty() || p == "/" || !p.starts_with(prefix)) continue;
      const std::string rest = p.substr(prefix.size());
      if (!rest.empty() && rest.find('/') == std::string::npos) names.push_back(rest);
    }
  };
  add_children(files_);
  add_children(links_);
  add_children(directories_);
  return names;
}

// Only a held lock gives EWOULDBLOCK, the one error lock_within waits on. Success leaves `error`
// untouched, so callers must judge by the pointer.
std::unique_ptr<FileLock> MemEnv::lock_locked(const std::string& path, int& error) {
  const std::string p = normal(path);
  if (is_directory(p)) {
    error = EISDIR;
    return nullptr;
  }
  if (!files_.count(p) && !directory_of_exists(p)) {
    error = ENOENT;
    return nullptr;
  }
  if (locks_.count(p)) {
    error = EWOULDBLOCK;
    return nullptr;
  }
  files_[p];  // the lock file is made as the real one is
  locks_.insert(p);
  return std::make_unique<Lock>(*this, p);
}

std::unique_ptr<FileLock> MemEnv::try_lock(const std::string& path, int& error) {
  std::lock_guard<std::mutex> hold(mutex_);
  return lock_locked(path, error);
}

std::unique_ptr<FileLock> MemEnv::lock_within(const std::string& path, int timeout_ms, int& error) {
  std::unique_lock<std::mutex> hold(mutex_);
  // The deadline is fixed once, so wake-ups for other paths do not lengthen the wait.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    std::unique_ptr<FileLock> lock = lock_locked(path, error);
    if (lock || error != EWOULDBLOCK) return lock;
    if (released_.wait_until(hold, give_up) == std::cv_status::timeout) {
      // A last try, since the lock may have been released just as the time ran out.
      lock = lock_locked(path, error);
      return lock;
    }
  }
}

void MemEnv::unlock(const std::string& path) {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    locks_.erase(path);
  }
  // Wakes all waiters, since they share one condition variable but may want different paths; a
  // single wake-up could reach the wrong one.
  released_.notify_all();
}
