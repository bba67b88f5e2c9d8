#include "records/posix_env.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <thread>

namespace {

class PosixFile : public WritableFile {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override { close(); }

  long write(std::string_view bytes, int& error) override {
    for (;;) {
      const ssize_t w = ::write(fd_, bytes.data(), bytes.size());
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0 && !bytes.empty()) {
        error = errno;
        return -1;
      }
      return static_cast<long>(w);
    }
  }

  int sync_and_close() override {
    int error = ::fsync(fd_) == 0 ? 0 : errno;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
  }

  void close() override {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// An flock held on an open lock file.
class PosixLock : public FileLock {
 public:
  explicit PosixLock(int fd) : fd_(fd) {}
  ~PosixLock() override {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
  }
  // Written in place: the flock is on this very file, so it is never replaced by a rename.
  int write_note(std::string_view note) override {
    if (::ftruncate(fd_, 0) != 0) return errno;
    const ssize_t w = ::pwrite(fd_, note.data(), note.size(), 0);
    if (w < 0) return errno;
    return static_cast<size_t>(w) == note.size() ? 0 : EIO;
  }

 private:
  int fd_;
};

constexpr auto kFirstLockPoll = std::chrono::microseconds(50);
constexpr auto kLastLockPoll = std::chrono::microseconds(10000);

}  // namespace

PosixEnv& posix_env() {
  static PosixEnv env;
  return env;
}

int PosixEnv::read_file(const std::string& path, std::string& buffer) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  // Read straight into a buffer of the file's size (one byte over, to see the end at
  // once); a file that grows meanwhile is read to its end.
  struct stat st;
  buffer.resize(::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? static_cast<size_t>(st.st_size) + 1
                                                             : 65536);
  size_t have = 0;
  for (;;) {
    if (have == buffer.size()) buffer.resize(buffer.size() * 2);
    const ssize_t n = ::read(fd, buffer.data() + have, buffer.size() - have);
    if (n > 0) {
      have += static_cast<size_t>(n);
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      const int error = errno;
      ::close(fd);
      // A file that was opened is there: its read error is never "no such file".
      return error == ENOENT ? EIO : error;
    }
  }
  ::close(fd);
  buffer.resize(have);
  return 0;
}

std::unique_ptr<WritableFile> PosixEnv::create_temporary(std::string& path,
                                                         const FileStatus* replacing, int& error) {
  const int fd = mkstemp(path.data());
  if (fd < 0) {
    error = errno;
    return nullptr;
  }
  if (replacing) {
    // The owner first: a change of owner clears the set-id bits the mode then restores.
    // Only root may give a file away; anyone may give it a group he is in. What cannot be
    // given stays this user's own, as a file he made.
    if (fchown(fd, replacing->uid, replacing->gid) != 0 && fchown(fd, -1, replacing->gid) != 0) {
      // Neither: the file keeps this user's own group.
    }
    fchmod(fd, replacing->mode & 07777);
  } else {
    // mkstemp makes the file 0600; game files are shared by the sysop's tools.
    fchmod(fd, 0644);
  }
  return std::make_unique<PosixFile>(fd);
}

int PosixEnv::status(const std::string& path, FileStatus& status) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return errno;
  status.mode = st.st_mode & 07777;
  status.uid = st.st_uid;
  status.gid = st.st_gid;
  status.size = static_cast<long long>(st.st_size);
  status.modified_ns = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
  // Root passes every access check, so for root the mode's write bits decide: a file that
  // no one may write is left alone. Any other user is asked about as the kernel would.
  status.writable = geteuid() == 0 ? (st.st_mode & 0222) != 0
                                   : faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
  return 0;
}

std::string PosixEnv::resolve_link(const std::string& path) {
  std::string p = path;
  // As many links as the kernel follows; a longer chain (a loop) is left to fail as itself.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    std::string target(PATH_MAX, '\0');
    const ssize_t n = ::readlink(p.c_str(), target.data(), target.size());
    if (n <= 0) return p;
    target.resize(static_cast<size_t>(n));
    if (target[0] != '/' && p.find('/') != std::string::npos)
      target = directory_of(p) + "/" + target;
    p = target;
  }
  return path;
}

int PosixEnv::rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void PosixEnv::sync_directory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

int PosixEnv::append_file(const std::string& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "ab");
  if (!f) return errno;
  int error = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() ? 0 : errno;
  if (std::fclose(f) != 0 && error == 0) error = errno;
  return error;
}

int PosixEnv::remove(const std::string& path) { return std::remove(path.c_str()) == 0 ? 0 : errno; }

bool PosixEnv::exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

std::vector<std::string> PosixEnv::list_directory(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return names;
  while (dirent* e = readdir(d)) names.emplace_back(e->d_name);
  closedir(d);
  return names;
}

std::unique_ptr<FileLock> PosixEnv::try_lock(const std::string& path, int& error) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = errno;
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    error = errno;
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<PosixLock>(fd);
}

std::unique_ptr<FileLock> PosixEnv::lock_within(const std::string& path, int timeout_ms,
                                                int& error) {
  // flock has no time limit of its own: ask again now and then until the time is up. The
  // game's changes hold the lock for well under a millisecond, so the first asks come
  // soon after one another and only a long hold (an editor) is asked about every 10 ms.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  auto pause = kFirstLockPoll;
  for (;;) {
    std::unique_ptr<FileLock> lock = try_lock(path, error);
    if (lock || error != EWOULDBLOCK) return lock;
    if (std::chrono::steady_clock::now() >= give_up) return nullptr;
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, kLastLockPoll);
  }
}
