// The telnet input layer on any bytes from the caller's client, read in pieces.
//
// The bytes arrive on one end of a socket pair, in pieces whose sizes the first byte
// chooses; the door's telnet connection reads the other end until the end of input.
//
// Checks beyond "no crash": no telnet command ever comes out as a key, so a key 255 is
// only ever an escaped data byte (IAC IAC); there are never more keys than bytes; a stream
// without IAC comes out exactly as sent, with each CR NUL, CR LF and lone LF one key 13.
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <string>

#include "door/line/connection_telnet.h"
#include "fuzz/fuzz_support.h"

namespace {

// What the door's Enter handling makes of data bytes that hold no IAC.
std::string expected_keys(std::string_view data) {
  std::string out;
  bool after_cr = false;
  for (char c : data) {
    bool pair = after_cr && (c == '\0' || c == '\n');
    after_cr = c == '\r';
    if (!pair) out += c == '\n' ? '\r' : c;
  }
  return out;
}

// Escaped data bytes 255 in the stream: at most one per IAC IAC pair.
size_t iac_pairs(std::string_view data) {
  size_t n = 0;
  for (size_t i = 0; i + 1 < data.size(); ++i)
    if (data[i] == '\xff' && data[i + 1] == '\xff') ++n, ++i;
  return n;
}

void drain(int fd) {
  char buf[4096];
  while (recv(fd, buf, sizeof buf, MSG_DONTWAIT) > 0) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::signal(SIGPIPE, SIG_IGN);
  std::string_view in = input_of(data, size);
  const size_t piece = 1 + take_byte(in) % 64;

  int sv[2];
  FUZZ_CHECK(socketpair(AF_UNIX, SOCK_STREAM, 0, sv) == 0);
  std::string keys;
  {
    TelnetConnection door(sv[0]);
    // Once the door has dropped the line (a stream it cannot follow), it reads no more.
    for (size_t at = 0; at < in.size() && door.carrier(); at += piece) {
      std::string_view part = in.substr(at, piece);
      FUZZ_CHECK(send(sv[1], part.data(), part.size(), 0) == static_cast<ssize_t>(part.size()));
      for (int c; (c = door.get_char()) >= 0;) keys += static_cast<char>(c);
      door.flush();  // the negotiation answers go out
      drain(sv[1]);
    }
    shutdown(sv[1], SHUT_WR);
    for (int c; (c = door.get_char()) >= 0;) keys += static_cast<char>(c);
    FUZZ_CHECK(!door.carrier());
  }
  close(sv[0]);
  close(sv[1]);

  FUZZ_CHECK(keys.size() <= in.size());
  size_t key255 = 0;
  for (char c : keys) key255 += c == '\xff';
  FUZZ_CHECK(key255 <= iac_pairs(in));
  if (in.find('\xff') == std::string_view::npos) FUZZ_CHECK(keys == expected_keys(in));
  return 0;
}
