#include "records/game_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

bool GameLock::try_acquire(const std::string& prefix) {
  if (fd_ >= 0) return true;
  std::string path = prefix + "zorv.lck";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void GameLock::release() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}
