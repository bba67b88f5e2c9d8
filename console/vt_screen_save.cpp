/*
 * Copies a console's screen device into memory and later writes that copy back through the same
 * descriptor. take() goes from a terminal descriptor to a console number, then to a device path,
 * and hands that to read(), which checks the header and size before an object exists. The object
 * owns the descriptor until its destructor, so put_back() needs no second open. Positioned reads
 * and writes leave no file offset to keep track of between calls.
 */
#include "console/vt_screen_save.h"

#include <fcntl.h>
#include <linux/kd.h>
#include <linux/vt.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace console {

namespace {

constexpr int kMaxConsoles = 63;  // the kernel's MAX_NR_CONSOLES

// The digits of a console number: 1 to 63, no leading zero.
int console_number(const std::string& digits) {
  // Two digits at most keep n within 99, so the sum below cannot overflow; 0 means no console.
  if (digits.empty() || digits.size() > 2 || digits[0] == '0') return 0;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n <= kMaxConsoles ? n : 0;
}

// Reads `size` bytes from offset `at` on; the device hands a screen out in pieces.
bool read_at(int fd, std::string& out, size_t size, off_t at) {
  out.resize(size);
  size_t got = 0;
  while (got < size) {
    const ssize_t n = pread(fd, out.data() + got, size - got, at + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    // End of file gives 0 and leaves errno alone, which lets read() tell a short file from a
    // failed read.
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  out.resize(got);
  return got == size;
}

bool write_at_start(int fd, const std::string& bytes) {
  size_t put = 0;
  while (put < bytes.size()) {
    const ssize_t n = pwrite(fd, bytes.data() + put, bytes.size() - put, static_cast<off_t>(put));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    put += static_cast<size_t>(n);
  }
  return true;
}

std::string size_text(int cols, int rows) {
  return std::to_string(cols) + " x " + std::to_string(rows);
}

}  // namespace

int console_number_in_name(const std::string& tty_name) {
  // What follows the prefix must be all digits: "/dev/ttyS0" leaves "S0" and gives 0.
  for (const char* prefix : {"/dev/tty", "/dev/vc/"})
    if (tty_name.rfind(prefix, 0) == 0) return console_number(tty_name.substr(std::strlen(prefix)));
  return 0;
}

int virtual_console_number(int fd) {
  char name[64];
  if (fd < 0 || ttyname_r(fd, name, sizeof name) != 0) return 0;
  const int n = console_number_in_name(name);
  if (n == 0) return 0;
  // A name is only a name: the console driver itself must answer.
  int mode = 0;
  vt_stat state{};
  if (ioctl(fd, KDGETMODE, &mode) != 0 || ioctl(fd, VT_GETSTATE, &state) != 0) return 0;
  return n;
}

std::string vcsa_device(int console) { return "/dev/vcsa" + std::to_string(console); }

std::unique_ptr<VtScreenSave> VtScreenSave::read(const std::string& vcsa_path, std::string& err) {
  // Asking for write access now makes a device that could not be restored fail here, before
  // anything is drawn.
  const int fd = open(vcsa_path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    err = vcsa_path + ": " + std::strerror(errno);
    return nullptr;
  }
  // No object owns fd yet, so each failure after the open must close it here.
  auto fail = [&](const std::string& why) {
    err = vcsa_path + ": " + why;
    close(fd);
    return nullptr;
  };
  std::string header;
  errno = 0;
  if (!read_at(fd, header, kHeaderSize, 0))
    return fail(errno != 0 ? std::strerror(errno) : "shorter than its header");
  // Through unsigned char, 200 columns stay 200; a signed char would make them -56.
  const int rows = static_cast<unsigned char>(header[0]);
  const int cols = static_cast<unsigned char>(header[1]);
  if (rows == 0 || cols == 0) return fail("a screen of " + size_text(cols, rows));
  std::string cells;
  // For 25 rows of 80 this is 4000 bytes, starting at offset 4.
  if (!read_at(fd, cells, static_cast<size_t>(rows) * cols * 2, kHeaderSize))
    return fail("shorter than its screen of " + size_text(cols, rows));
  return std::unique_ptr<VtScreenSave>(new VtScreenSave(fd, vcsa_path, header + cells));
}

std::unique_ptr<VtScreenSave> VtScreenSave::take(int tty_fd, std::string& err,
                                                 const std::function<std::string(int)>& device) {
  // Cleared first, so that null with an empty err can only mean no virtual console.
  err.clear();
  const int console = virtual_console_number(tty_fd);
  if (console == 0) return nullptr;
  return read(device(console), err);
}

VtScreenSave::~VtScreenSave() {
  if (fd_ >= 0) close(fd_);
}

bool VtScreenSave::put_back(std::string& err) const {
  std::string now;
  // Only rows and columns are read again; the cursor may have moved since and is overwritten
  // anyway.
  if (!read_at(fd_, now, 2, 0)) {
    err = path_ + ": the screen's size cannot be read";
    return false;
  }
  const int rows_now = static_cast<unsigned char>(now[0]);
  const int cols_now = static_cast<unsigned char>(now[1]);
  if (rows_now != rows() || cols_now != cols()) {
    err = path_ + ": the console is now " + size_text(cols_now, rows_now) + ", not " +
          size_text(cols(), rows());
    return false;
  }
  if (!write_at_start(fd_, bytes_)) {
    err = path_ + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace console
