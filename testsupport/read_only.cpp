#include "testsupport/read_only.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

bool set_read_only(const std::string& path, bool on) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  const mode_t mode = S_ISDIR(st.st_mode) ? (on ? 0555 : 0755) : (on ? 0444 : 0644);
  if (::geteuid() != 0) return ::chmod(path.c_str(), mode) == 0;
  // The flag is cleared before the mode changes and set after it: an immutable file's
  // mode cannot change, not even for root.
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
  if (!on) ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ok = ok && ::chmod(path.c_str(), mode) == 0;
  if (on) ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return ok;
}
