/*
 * Supplies timed line runs with their input, their line and their stopwatch. A run starts a pty
 * pair, lets a writer send the generated screen into one end, reads the other end until the
 * closing marker, and then stops the pair. The marker ties generator and reader together: the text
 * big_screen ends with must stay the one read_screen looks for.
 */
#include "bench/line_timing.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>

double ms_since(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  // With an even count this is the upper of the two middle values: {1, 2, 3, 4} gives 3.
  return v.empty() ? -1 : v[v.size() / 2];
}

pid_t start_pty_pair(const std::string& a, const std::string& b) {
  const std::string pa = "pty,raw,echo=0,link=" + a, pb = "pty,raw,echo=0,link=" + b;
  const pid_t socat = fork();
  if (socat == 0) {
    execlp("socat", "socat", pa.c_str(), pb.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // access returns nonzero while a link is missing; 500 waits of 10 ms make the five seconds,
  // after which the pid is returned regardless.
  for (int i = 0; i < 500 && (access(a.c_str(), F_OK) || access(b.c_str(), F_OK)); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return socat;
}

void stop_pty_pair(pid_t socat) {
  kill(socat, SIGKILL);  // socat may sit out a SIGTERM while its pty is still open
  waitpid(socat, nullptr, 0);
}

std::string big_screen() {
  std::string s;
  uint32_t seed = 12345;
  auto next = [&](uint32_t n) {
    seed = seed * 1103515245 + 12345;
    // The high bits are used because the low bits of such a generator repeat after short periods.
    return (seed >> 16) % n;
  };
  static const char kGlyphs[] = "\xb0\xb1\xb2\xdb\xdc\xdf\xc4\xcd\xb3\xba ZORVzorv";
  while (s.size() < 1024 * 1024 - 100) {
    for (int col = 0; col < 80;) {
      if (next(6) == 0) {
        s += "\x1b[" + std::to_string(next(2)) + ";" + std::to_string(30 + next(8)) + ";" +
             std::to_string(40 + next(8)) + "m";
      } else {
        s.push_back(kGlyphs[next(sizeof kGlyphs - 1)]);
        ++col;
      }
    }
    s += "\r\n";
  }
  return s + "\x1b[0mEND-OF-SCREEN\r\n";
}

bool read_to(int fd, const std::string& needle) {
  const size_t keep = needle.size() - 1;
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  std::vector<char> buf(keep + 65536);
  size_t kept = 0;
  while (Clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 1000) <= 0) continue;
    const ssize_t n = read(fd, buf.data() + kept, buf.size() - kept);
    if (n <= 0) return false;
    const size_t have = kept + static_cast<size_t>(n);
    if (memmem(buf.data(), have, needle.data(), needle.size())) return true;
    // The marker may be split between reads, so up to needle length minus one bytes move to the
    // front: 12 for the 13 characters of END-OF-SCREEN. The needle must not be empty.
    kept = std::min(have, keep);
    std::memmove(buf.data(), buf.data() + have - kept, kept);
  }
  return false;
}

bool read_screen(int fd) { return read_to(fd, "END-OF-SCREEN"); }
