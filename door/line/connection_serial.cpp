/*
 * Drives a terminal device from two threads: the receive thread reads bytes, filters Enter, fills
 * the ring and signals an eventfd, while the door's thread takes keys and sends output. Output
 * gathers in out_ until flush() cuts it into blocks, each passing CTS, the XOFF pause and the room
 * check before it is written. The threads share the ring and lost_, which stays set once the line
 * is gone. close() must join the receive thread before the descriptors it polls are closed.
 */
#include "door/line/connection_serial.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "door/clock.h"
#include "door/exit.h"

namespace {

struct Speed {
  long rate;
  speed_t code;
};
constexpr Speed kSpeeds[] = {
    {50, B50},       {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},     {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600}, {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

void write_event(int fd) {
  uint64_t one = 1;
  [[maybe_unused]] ssize_t w = ::write(fd, &one, sizeof one);
}

// The read resets the counter to zero however many signals it gathered; with none pending it
// returns at once, since the eventfd is non-blocking.
void drain_event(int fd) {
  uint64_t count;
  [[maybe_unused]] ssize_t r = ::read(fd, &count, sizeof count);
}

int64_t now_ms() { return clock_now().monotonic_ms(); }

}  // namespace

std::unique_ptr<SerialConnection> SerialConnection::open(const std::string& device,
                                                         std::string& err) {
  // O_NONBLOCK keeps the open from waiting for carrier and makes a full device answer EAGAIN,
  // which send_piece() turns into timed waits.
  int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    err = device + ": " + std::strerror(errno);
    return nullptr;
  }
  termios saved;
  if (tcgetattr(fd, &saved) != 0) {
    err = device + ": not a serial device";
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<SerialConnection>(fd, saved);
}

SerialConnection::SerialConnection(int fd, const termios& saved) : fd_(fd), saved_(saved) {
  termios mode = saved;
  cfmakeraw(&mode);
  mode.c_cflag |= CREAD;
  mode.c_cflag &= ~(CLOCAL | HUPCL | CRTSCTS);  // carrier counts; closing does not hang up
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  apply(mode);
  int lines = TIOCM_DTR | TIOCM_RTS;
  ioctl(fd_, TIOCMBIS, &lines);
  int bits;
  // A failed TIOCMGET marks a device without modem lines, whose CTS and carrier line are then not
  // consulted.
  has_modem_lines_ = modem_lines(bits);
  read_carrier_line();
  // Both eventfds must exist before the thread starts, because its first poll uses stop_fd_.
  wake_fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  stop_fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  receiver_ = std::thread([this] { receive_loop(); });
}

SerialConnection::~SerialConnection() {
  close();
  ::close(wake_fd_);
  ::close(stop_fd_);
  ::close(fd_);
}

bool SerialConnection::apply(const termios& mode) { return tcsetattr(fd_, TCSANOW, &mode) == 0; }

// Wakes both kinds of waiter: a poll on input_fd() and wait_while_paused(). Taking the mutex means
// a change made between that loop's test and its sleep still wakes it.
void SerialConnection::signal_change() {
  write_event(wake_fd_);
  std::lock_guard<std::mutex> lock(mutex_);
  changed_.notify_all();
}

void SerialConnection::receive_loop() {
  // Hang-up and termination signals belong to the door's main thread, whose waits they
  // must interrupt.
  sigset_t blocked;
  sigemptyset(&blocked);
  for (int sig : {SIGHUP, SIGTERM, SIGPIPE, SIGINT}) sigaddset(&blocked, sig);
  pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
  for (;;) {
    pollfd p[2] = {{fd_, POLLIN, 0}, {stop_fd_, POLLIN, 0}};
    if (::poll(p, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // A requested stop returns without setting lost_, since closing is not a lost line.
    if (p[1].revents) return;
    uint8_t buf[256];
    ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n > 0) {
      for (ssize_t i = 0; i < n; ++i) take_key(buf[i]);
    } else if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      continue;
    } else {
      break;  // end of input, EIO: the line is gone
    }
    signal_change();
  }
  lost_ = true;
  signal_change();
}

void SerialConnection::take_key(uint8_t c) {
  // A negative result is a byte that makes no key, such as the LF after a CR.
  const int key = enter_.key(c);
  if (key >= 0) ring_.take(static_cast<uint8_t>(key));
}

bool SerialConnection::modem_lines(int& bits) const { return ioctl(fd_, TIOCMGET, &bits) == 0; }

void SerialConnection::read_carrier_line() {
  if (!has_modem_lines_) return;  // carrier until end of input or EIO
  int bits;
  carrier_line_ = !modem_lines(bits) || (bits & TIOCM_CAR);
}

bool SerialConnection::carrier() {
  if (hangup_signalled) lost_ = true;
  return !lost_ && carrier_line_;
}

bool SerialConnection::char_waiting() {
  read_carrier_line();
  drain_event(wake_fd_);  // before looking, so a byte stored meanwhile wakes the next poll
  return ring_.waiting();
}

int SerialConnection::get_char() { return ring_.get(); }

void SerialConnection::write(const char* data, size_t n) {
  if (lost_) return;
  out_.append(data, n);
  if (out_.size() >= 16384) flush();
}

// Looks at CTS every 10 ms. Running out of time drops the output but does not mark the line lost,
// so a later flush() tries again.
bool SerialConnection::wait_until_clear_to_send(int64_t deadline_ms) {
  int bits;
  while (wait_for_cts && has_modem_lines_ && modem_lines(bits) && !(bits & TIOCM_CTS)) {
    read_carrier_line();
    if (now_ms() >= deadline_ms || !carrier()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// No time limit: the pause ends with XON or any other byte, or when carrier drops.
bool SerialConnection::wait_while_paused(int64_t deadline_ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  while (ring_.paused() && carrier()) {
    if (now_ms() >= deadline_ms) {
      lost_ = true;
      return false;
    }
    // The 100 ms limit lets the loop notice a dropped carrier line or a spent deadline, neither of
    // which signals changed_.
    changed_.wait_for(lock, std::chrono::milliseconds(100));
    read_carrier_line();
  }
  return true;
}

bool SerialConnection::send_piece(const char* data, size_t n, int64_t deadline_ms) {
  int64_t waiting_since = -1;
  while (n > 0) {
    ssize_t w = ::write(fd_, data, n);
    if (w > 0) {
      data += w;
      n -= static_cast<size_t>(w);
      continue;
    }
    if (w < 0 && errno != EAGAIN && errno != EINTR) {
      lost_ = true;  // EIO: the line is gone
      return false;
    }
    const int64_t now = now_ms();
    const int64_t left = deadline_ms - now;
    if (left <= 0 || hangup_signalled) return false;
    // Counted from the first refusal and not restarted by partial writes, so the waits within one
    // block add up towards kWorkAfterMs.
    if (waiting_since < 0) waiting_since = now;
    pollfd p{fd_, POLLOUT, 0};
    ::poll(
        &p, 1,
        next_wait_for_room_ms(now - waiting_since, static_cast<int>(std::min<int64_t>(left, 100))));
  }
  return true;
}

// With 100 bytes left and 4046 queued, 50 may go; from 4096 queued upwards the answer is 0.
// Testing held first also keeps the unsigned subtraction from wrapping.
size_t SerialConnection::block_size(size_t left, int queued) {
  const size_t held = queued > 0 ? static_cast<size_t>(queued) : 0;
  return held < kBlock ? std::min(left, kBlock - held) : 0;
}

// Needs `left` above zero, as flush() ensures: with nothing left, block_size() gives 0 and this
// would wait out the whole budget.
size_t SerialConnection::wait_for_room(size_t left, int64_t deadline_ms) {
  int64_t waiting_since = -1;
  for (;;) {
    int queued;
    if (ioctl(fd_, TIOCOUTQ, &queued) != 0) queued = -1;
    if (const size_t n = block_size(left, queued); n > 0) return n;
    const int64_t now = now_ms();
    const int64_t time_left = deadline_ms - now;
    if (time_left <= 0 || lost_ || hangup_signalled) return 0;
    if (waiting_since < 0) waiting_since = now;
    // A terminal is writable again once its queue is nearly empty.
    pollfd p{fd_, POLLOUT, 0};
    ::poll(&p, 1,
           next_wait_for_room_ms(now - waiting_since,
                                 static_cast<int>(std::min<int64_t>(time_left, 100))));
  }
}

// One block under the rules of every character: CTS, then the XOFF pause, then room in
// the device, all within one budget. False when the rest of the output is dropped.
bool SerialConnection::send_block(const char* data, size_t left, size_t& sent) {
  // A true return with `sent` still 0 means a late XOFF held the block: flush() stays at the same
  // offset and calls again with a fresh budget.
  sent = 0;
  const int64_t deadline = now_ms() + kTransmitBudgetMs;
  if (!wait_until_clear_to_send(deadline)) return false;
  if (ring_.honour_xon_xoff && !wait_while_paused(deadline)) return false;
  const size_t n = wait_for_room(left, deadline);
  if (n == 0) return false;
  // An XOFF that came while the device was full holds this block too (while carrier
  // lasts, as the pause itself does).
  if (ring_.honour_xon_xoff && ring_.paused() && carrier()) return true;
  if (!send_piece(data, n, deadline)) return false;
  sent = n;
  return true;
}

void SerialConnection::flush() {
  read_carrier_line();
  if (out_.empty()) return;
  if (!lost_) {
    int lines = TIOCM_DTR | TIOCM_RTS;
    ioctl(fd_, TIOCMBIS, &lines);
    size_t sent = 0;
    for (size_t at = 0; at < out_.size() && !lost_; at += sent) {
      if (!send_block(out_.data() + at, out_.size() - at, sent)) break;
    }
  }
  // Unsent bytes are discarded too, so a stuck line neither piles up output nor shows it late.
  out_.clear();
}

void SerialConnection::close() {
  if (closed_) return;
  closed_ = true;
  // Flushed while the receive thread still runs, because that thread must see the XON that ends a
  // pause.
  flush();
  write_event(stop_fd_);
  if (receiver_.joinable()) receiver_.join();
  int rts = TIOCM_RTS;
  ioctl(fd_, TIOCMBIC, &rts);
  termios mode = saved_;
  // Cleared even if the saved mode had it, so closing the descriptor does not lower DTR.
  mode.c_cflag &= ~HUPCL;
  apply(mode);
}

bool SerialConnection::set_speed(long rate) {
  for (const Speed& s : kSpeeds) {
    if (s.rate != rate) continue;
    termios mode;
    if (tcgetattr(fd_, &mode) != 0) return false;
    cfsetispeed(&mode, s.code);
    cfsetospeed(&mode, s.code);
    return apply(mode);
  }
  return false;
}

// Values are checked before the mode is touched, so a refusal changes nothing. For 7, 1, 1 the
// format bits become CS7 | PARENB; for 8, 2, 2 they become CS8 | PARENB | PARODD | CSTOPB.
bool SerialConnection::format_mode(termios& mode, int databits, int parity, int stopbits) {
  static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
  if (databits < 5 || databits > 8 || parity < 0 || parity > 2 || stopbits < 1 || stopbits > 2)
    return false;
  mode.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB);
  mode.c_cflag |= kSizes[databits - 5];
  if (parity != 0) mode.c_cflag |= PARENB;
  if (parity == 2) mode.c_cflag |= PARODD;
  if (stopbits == 2) mode.c_cflag |= CSTOPB;
  return true;
}

bool SerialConnection::set_format(int databits, int parity, int stopbits) {
  termios mode;
  // Starting from the device's current mode keeps its speed and raw settings.
  if (tcgetattr(fd_, &mode) != 0 || !format_mode(mode, databits, parity, stopbits)) return false;
  return apply(mode);
}
