/*
 * Runs the login's side of a telnet connection over a socket it doesn't own. Received bytes go
 * through receive into libtelnet, which calls on_event back: plain text lands in typed_, and
 * protocol answers go out through write_raw. read_line and pause consume typed_ and call receive
 * for more until their deadline. Once gone_ is set it stays set, and both reading and writing
 * stop.
 */
#include "server/telnet_caller_line.h"

#include <libtelnet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

// What the server does and wants during the login; libtelnet answers the rest with a
// refusal.
const telnet_telopt_t kOptions[] = {
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {-1, 0, 0},
};

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative timeout as waiting for ever. Less than a
// millisecond counts as 0, which the callers treat as time up.
int ms_until(Clock::time_point end) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

}  // namespace

TelnetCallerLine::TelnetCallerLine(int fd) : fd_(fd) {
  // libtelnet keeps this pointer for on_event, so the object must stay where it is. The offers
  // below already send through that callback.
  telnet_ = telnet_init(kOptions, &TelnetCallerLine::on_event, 0, this);
  telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_ECHO);
  telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_SGA);
}

TelnetCallerLine::~TelnetCallerLine() { telnet_free(telnet_); }

void TelnetCallerLine::on_event(telnet_t*, telnet_event_t* event, void* self) {
  auto* line = static_cast<TelnetCallerLine*>(self);
  switch (event->type) {
    case TELNET_EV_DATA: line->typed_.append(event->data.buffer, event->data.size); break;
    case TELNET_EV_SEND: line->write_raw(event->data.buffer, event->data.size); break;
    case TELNET_EV_ERROR: line->gone_ = true; break;
    default: break;
  }
}

// send may take only part of the bytes, so the loop goes on with the rest. MSG_NOSIGNAL turns a
// closed connection into an error instead of a SIGPIPE that could end the server.
void TelnetCallerLine::write_raw(const char* bytes, size_t size) {
  while (size > 0 && !gone_) {
    ssize_t n = ::send(fd_, bytes, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      gone_ = true;
      return;
    }
    bytes += n;
    size -= static_cast<size_t>(n);
  }
}

void TelnetCallerLine::send(const std::string& text) {
  telnet_send(telnet_, text.data(), text.size());
}

// True means the line still stands, not that text came: a timeout or an interrupted call also
// gives true, so callers work out the time left and ask again.
bool TelnetCallerLine::receive(int ms) {
  if (gone_) return false;
  pollfd p{fd_, POLLIN, 0};
  int r = poll(&p, 1, ms);
  if (r < 0) return errno == EINTR;
  if (r == 0) return true;
  char buf[512];
  ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  if (n <= 0) {
    gone_ = true;
    return false;
  }
  telnet_recv(telnet_, buf, static_cast<size_t>(n));
  // telnet_recv has run on_event by now, which may have set gone_ through a protocol error or a
  // failed answer.
  return !gone_;
}

std::optional<std::string> TelnetCallerLine::read_line(bool echo, std::chrono::seconds idle,
                                                       size_t max) {
  std::string line;
  Clock::time_point end = Clock::now() + idle;
  for (;;) {
    while (!typed_.empty()) {
      char c = typed_.front();
      typed_.erase(0, 1);
      if (c == '\r' || c == '\n') {
        // The rest of a CR LF or CR NUL line end belongs to this line, not the next.
        if (c == '\r' && (typed_.empty() || typed_.front() == '\n' || typed_.front() == '\0'))
          receive(typed_.empty() ? 100 : 0);
        if (c == '\r' && !typed_.empty() && (typed_.front() == '\n' || typed_.front() == '\0'))
          typed_.erase(0, 1);
        if (echo) send("\r\n");
        return line;
      }
      if (c == '\b' || c == 0x7f) {
        if (!line.empty()) {
          line.pop_back();
          if (echo) send("\b \b");
        }
        continue;
      }
      // The cast matters where char is signed: without it, bytes from 0x80 up would be negative
      // and dropped as control characters.
      if (static_cast<unsigned char>(c) < 0x20) continue;
      // With max 3, "abc" and Enter is accepted, but a fourth character ends the read with
      // nullopt.
      if (line.size() >= max) return std::nullopt;
      line += c;
      if (echo) send(std::string(1, c));
      // Only an accepted character restarts the idle time; backspaces and control characters
      // don't.
      end = Clock::now() + idle;
    }
    int ms = ms_until(end);
    if (ms == 0 || !receive(ms)) return std::nullopt;
  }
}

bool TelnetCallerLine::pause(std::chrono::seconds how_long) {
  Clock::time_point end = Clock::now() + how_long;
  for (int ms = ms_until(end); ms > 0; ms = ms_until(end)) {
    if (!receive(ms)) return false;
    // Keys typed during the pause are thrown away, so they don't answer the next prompt.
    typed_.clear();
  }
  return !gone_;
}
