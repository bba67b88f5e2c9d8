#include "door/line/fd_connection.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include "door/line/connection_stdio.h"
#include "door/line/connection_telnet.h"
#include "testsupport/socket.h"

namespace {

int no_delay(int fd) {
  int on = 0;
  socklen_t len = sizeof on;
  getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, &len);
  return on;
}

// Every TCP line sends a key's echo at once: without TCP_NODELAY the echo of one key can
// wait for the acknowledgement of the last, which the caller's side delays.
TEST(FdConnection, TcpLinesSendWithoutDelay) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<Connection>(int)> open;
  } cases[] = {
      {"a DOOR32.SYS telnet socket", [](int fd) { return std::make_unique<TelnetConnection>(fd); }},
      {"standard input and output on a socket (inetd, socat)",
       [](int fd) { return std::make_unique<StdioConnection>(fd, fd); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto [client, accepted] = loopback_pair();
    ASSERT_GE(accepted, 0);
    ASSERT_EQ(no_delay(accepted), 0);
    std::unique_ptr<Connection> line = c.open(accepted);
    EXPECT_EQ(no_delay(accepted), 1);
    line.reset();
    close(client);
    close(accepted);
  }
}

}  // namespace
