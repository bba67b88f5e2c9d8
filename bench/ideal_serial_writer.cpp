// The reference door for the serial line: a program already running, the screen read and
// converted before the key comes, sent with blocking writes as fast as the device takes it.
//
//   ideal_serial_writer DEVICE SCREEN_FILE
//
// It opens DEVICE in raw mode, reads SCREEN_FILE into memory, prints "ready" on standard
// output, waits for one byte from DEVICE, writes the whole screen to it and prints the
// processor time, in milliseconds, that the key and the writes took; it keeps DEVICE open
// until its standard input ends, so nothing sent is lost to the close.
#include <fcntl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

double cpu_ms() {
  rusage used;
  getrusage(RUSAGE_SELF, &used);
  auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(used.ru_utime) + ms(used.ru_stime);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ideal_serial_writer DEVICE SCREEN_FILE\n");
    return 2;
  }
  const int fd = open(argv[1], O_RDWR | O_NOCTTY);
  if (fd < 0) return 1;
  termios mode;
  tcgetattr(fd, &mode);
  cfmakeraw(&mode);
  tcsetattr(fd, TCSANOW, &mode);
  std::ifstream in(argv[2], std::ios::binary);
  const std::string screen((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::printf("ready\n");
  std::fflush(stdout);
  char key;
  if (read(fd, &key, 1) != 1) return 1;
  const double before = cpu_ms();
  for (size_t at = 0; at < screen.size();) {
    const ssize_t w = write(fd, screen.data() + at, screen.size() - at);
    if (w <= 0) return 1;
    at += static_cast<size_t>(w);
  }
  std::printf("%.3f\n", cpu_ms() - before);
  std::fflush(stdout);
  while (read(0, &key, 1) > 0) {
  }
  close(fd);
  return 0;
}
