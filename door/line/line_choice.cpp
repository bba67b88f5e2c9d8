/*
 * Turns the drop file's data and the CONNECTION setting into a LineChoice without opening
 * anything. choose_line first rules out local mode, then line_for_setting tests the setting from
 * the most specific form down, so whatever is not TTY, a /dev/ path or STDIO counts as an address.
 * That address is copied as it stands; split_address does the checking of its form.
 */
#include "door/line/line_choice.h"

#include <sys/stat.h>

#include <cstdlib>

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

// Cuts at the last colon, since an IPv6 host holds colons of its own. Both outputs may already be
// changed when this returns false.
bool split_address(const std::string& address, std::string& host, std::string& port) {
  const size_t colon = address.rfind(':');
  if (colon == std::string::npos) return false;
  host = address.substr(0, colon);
  port = address.substr(colon + 1);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  else if (host.find(':') != std::string::npos)
    return false;  // an IPv6 host without its brackets: where it ends is unclear
  // Five digits at most keep strtol from overflowing, and digits only shut out the sign or leading
  // blanks it would accept.
  if (host.empty() || port.empty() || port.size() > 5 ||
      port.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const long number = std::strtol(port.c_str(), nullptr, 10);
  return number >= 1 && number <= 65535;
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
  } else if (setting != "STDIO") {
    c.kind = LineKind::kConnect;
    c.address = setting;
    c.telnet = door32_line.present && door32_line.comm_type == 2;
  } else if (door32_line.present && is_socket(door32_line.handle)) {
    c.kind = LineKind::kTelnet;
    c.fd = door32_line.handle;
  } else {
    c.kind = LineKind::kStdio;
  }
  return c;
}
