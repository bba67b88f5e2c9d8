#include "door/line/connect_back.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "door/testing/door_fixture.h"
#include "testsupport/socket.h"

namespace {

// The board's side: a port on 127.0.0.1 the system picks.
class BoardPort {
 public:
  BoardPort() {
    int port = -1;
    listener_ = listen_on_loopback(port);
    address_ = "127.0.0.1:" + std::to_string(port);
  }
  ~BoardPort() {
    if (listener_ >= 0) close(listener_);
    if (accepted_ >= 0) close(accepted_);
  }
  const std::string& address() const { return address_; }
  int accept_door() { return accepted_ = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC); }
  // No one listens on the port any more: a connection to it is refused.
  void close_port() {
    close(listener_);
    listener_ = -1;
  }
  // What the door sent within `ms`; empty once it has closed its end.
  std::string read_some(int ms = 2000) const {
    pollfd p{accepted_, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return "";
    char buf[256];
    ssize_t n = read(accepted_, buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
  }

 private:
  int listener_ = -1, accepted_ = -1;
  std::string address_;
};

class ConnectBackTest : public DoorFixture {
 protected:
  void SetUp() override {
    DoorFixture::SetUp();
    std::signal(SIGPIPE, SIG_IGN);
  }
  LineChoice line(bool telnet) const {
    LineChoice c;
    c.kind = LineKind::kConnect;
    c.address = board.address();
    c.telnet = telnet;
    return c;
  }
  BoardPort board;
};

// Telnet opens with the door's offers (WILL ECHO, WILL SGA); plain bytes go out as given.
TEST_F(ConnectBackTest, SpeaksTelnetOrPlainBytesToTheBoard) {
  for (bool telnet : {true, false}) {
    SCOPED_TRACE(telnet ? "telnet" : "plain");
    BoardPort port;
    LineChoice to = line(telnet);
    to.address = port.address();
    std::string error;
    std::unique_ptr<Connection> c = connect_back(to, error);
    ASSERT_NE(c, nullptr) << error;
    ASSERT_GE(port.accept_door(), 0);
    int no_delay = 0;
    socklen_t len = sizeof no_delay;
    getsockopt(c->output_fd(), IPPROTO_TCP, TCP_NODELAY, &no_delay, &len);
    EXPECT_EQ(no_delay, 1);  // a key's echo goes out at once
    c->write("\xff\n\r", 3);
    c->flush();
    EXPECT_EQ(port.read_some(), telnet ? "\xff\xfb\x01\xff\xfb\x03\xff\xff\n\r" : "\xff\n\r");
    c.reset();
    EXPECT_EQ(port.read_some(), "");  // the door's end of the call closes the socket
  }
}

TEST_F(ConnectBackTest, TheBoardsKeysArriveAndItsEndIsAHangUp) {
  std::string error;
  std::unique_ptr<Connection> c = connect_back(line(false), error);
  ASSERT_NE(c, nullptr) << error;
  const int fd = board.accept_door();
  ASSERT_EQ(write(fd, "ab", 2), 2);
  pollfd p{c->input_fd(), POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 2000), 1);
  EXPECT_EQ(c->get_char(), 'a');
  EXPECT_EQ(c->get_char(), 'b');
  EXPECT_TRUE(c->carrier());
  board.close_port();
  shutdown(fd, SHUT_RDWR);
  ASSERT_EQ(poll(&p, 1, 2000), 1);
  EXPECT_FALSE(c->char_waiting());  // the key wait reads the end of input
  EXPECT_FALSE(c->carrier());
}

TEST_F(ConnectBackTest, ARefusedConnectionSaysWhy) {
  board.close_port();
  std::string error;
  EXPECT_EQ(connect_back(line(true), error), nullptr);
  EXPECT_EQ(error, "Connection refused");
}

}  // namespace
