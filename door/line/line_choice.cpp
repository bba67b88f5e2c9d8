#include "door/line/line_choice.h"

#include <sys/stat.h>

#include "door/startup/dropfiles.h"
#include "door/state.h"

bool is_socket(int fd) {
  struct stat st;
  return fd >= 0 && fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

dev_t char_device_of(int fd) {
  struct stat st;
  return fd >= 0 && fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) ? st.st_rdev : 0;
}

LineChoice choose_line() {
  if (!remote_mode()) return LineChoice{};
  return line_for_setting();
}

LineChoice line_for_setting() {
  LineChoice c;
  const std::string& setting = td.connection_setting;
  if (setting == "TTY") {
    if (td.TDSerialPort < 1 || td.TDSerialPort > 4) return c;
    c.kind = LineKind::kSerial;
    c.device = "/dev/ttyS" + std::to_string(td.TDSerialPort - 1);
  } else if (setting.rfind("/dev/", 0) == 0) {
    c.kind = LineKind::kSerial;
    c.device = setting;
  } else if (door32_line.present && is_socket(door32_line.handle)) {
    c.kind = LineKind::kTelnet;
    c.fd = door32_line.handle;
  } else {
    c.kind = LineKind::kStdio;
  }
  return c;
}
