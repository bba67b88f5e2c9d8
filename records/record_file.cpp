#include "records/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "records/install_files.h"

FileRead read_file_into(const std::string& path, std::string& buffer, std::string* err) {
  auto failed = [&](int error) {
    if (err) *err = path + ": " + std::strerror(error);
    return error == ENOENT ? FileRead::kMissing : FileRead::kFailed;
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return failed(errno);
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
      return failed(error == ENOENT ? EIO : error);
    }
  }
  ::close(fd);
  buffer.resize(have);
  return FileRead::kRead;
}

FileRead read_file(const std::string& path, std::string& bytes, std::string* err) {
  std::string data;
  const FileRead result = read_file_into(path, data, err);
  if (result == FileRead::kRead) bytes = std::move(data);
  return result;
}

bool read_whole_file(const std::string& path, std::string& bytes) {
  return read_file(path, bytes) == FileRead::kRead;
}

namespace {

std::string directory_of(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool fail(std::string* err, const std::string& what) {
  if (err) *err = what + ": " + std::strerror(errno);
  return false;
}

void sync_directory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// Directories whose flush waits for the end of the outermost DirectorySyncBatch.
int batch_depth = 0;
std::set<std::string> batch_directories;

}  // namespace

bool write_file_atomic(const std::string& path, std::string_view bytes, std::string* err) {
  std::string tmp = path + ".tmpXXXXXX";
  int fd = mkstemp(tmp.data());
  if (fd < 0) return fail(err, "cannot create a temporary file beside " + path);
  // mkstemp makes the file 0600; game files are shared by the sysop's tools.
  fchmod(fd, 0644);
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t w = ::write(fd, p, left);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      int saved = errno;
      ::close(fd);
      ::unlink(tmp.c_str());
      errno = saved;
      return fail(err, "cannot write " + tmp);
    }
    p += w;
    left -= static_cast<size_t>(w);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    int saved = errno;
    ::unlink(tmp.c_str());
    errno = saved;
    return fail(err, "cannot flush " + tmp);
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int saved = errno;
    ::unlink(tmp.c_str());
    errno = saved;
    return fail(err, "cannot rename " + tmp + " to " + path);
  }
  // Make the rename itself durable, now or when the batch ends.
  if (batch_depth > 0)
    batch_directories.insert(directory_of(path));
  else
    sync_directory(directory_of(path));
  return true;
}

DirectorySyncBatch::DirectorySyncBatch() { ++batch_depth; }

DirectorySyncBatch::~DirectorySyncBatch() {
  if (--batch_depth > 0) return;
  for (const std::string& dir : batch_directories) sync_directory(dir);
  batch_directories.clear();
}

int remove_stale_temporaries(const std::string& prefix) {
  int removed = 0;
  // The names mkstemp gives: the file's own name, ".tmp" and six characters.
  for (const std::string& name : match_install_files(prefix, "*.tmp??????"))
    if (std::remove((prefix + name).c_str()) == 0) ++removed;
  return removed;
}
