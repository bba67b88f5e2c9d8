/*
 * Opens the listening sockets and names the callers that arrive on them. open_listeners resolves
 * the address and tries the results in turn through listen_on until one can be bound and listened
 * on. The new descriptor is handed over in `out`, and closing it is then up to the caller.
 */
#include "server/listener.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

int listen_on(const addrinfo* ai, std::string& err) {
  int fd = socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, ai->ai_protocol);
  if (fd < 0) {
    err = std::strerror(errno);
    return -1;
  }
  int on = 1;
  // Lets a restarted server bind its port again while old connections on it are still in
  // TIME_WAIT.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (ai->ai_family == AF_INET6) {
    // One socket for both families where the system allows it.
    int off = 0;
    setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
  }
  if (bind(fd, ai->ai_addr, ai->ai_addrlen) != 0 || listen(fd, 16) != 0) {
    err = std::strerror(errno);
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

bool open_listeners(ListenerKind kind, const std::string& address, int port,
                    std::vector<Listener>& out, std::string& err) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  // With no address given, an IPv6 wildcard socket is asked for first, since it can take IPv4
  // callers too once IPV6_V6ONLY is off.
  hints.ai_family = address.empty() ? AF_INET6 : AF_UNSPEC;
  addrinfo* found = nullptr;
  std::string service = std::to_string(port);
  int rc =
      getaddrinfo(address.empty() ? nullptr : address.c_str(), service.c_str(), &hints, &found);
  if (rc != 0 && address.empty()) {
    // No IPv6 on this machine: every IPv4 address.
    hints.ai_family = AF_INET;
    rc = getaddrinfo(nullptr, service.c_str(), &hints, &found);
  }
  if (rc != 0) {
    err = (address.empty() ? std::string("*") : address) + ": " + gai_strerror(rc);
    return false;
  }
  std::string where = (address.empty() ? std::string("*") : address) + " port " + service;
  bool any = false;
  for (const addrinfo* ai = found; ai; ai = ai->ai_next) {
    // A failed try leaves its reason in `err` and the next address is tried, so `err` has a
    // meaning only when the function returns false.
    int fd = listen_on(ai, err);
    if (fd < 0) continue;
    out.push_back({kind, fd, where});
    any = true;
    break;  // one socket per address asked for
  }
  freeaddrinfo(found);
  if (!any) err = where + ": " + err;
  return any;
}

std::string peer_address(int fd) {
  sockaddr_storage ss{};
  socklen_t len = sizeof ss;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&ss), &len) != 0) return "?";
  char text[INET6_ADDRSTRLEN] = "?";
  if (ss.ss_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&ss)->sin_addr, text, sizeof text);
  } else if (ss.ss_family == AF_INET6) {
    const in6_addr& a = reinterpret_cast<sockaddr_in6*>(&ss)->sin6_addr;
    if (IN6_IS_ADDR_V4MAPPED(&a))
      inet_ntop(AF_INET, &a.s6_addr[12], text, sizeof text);
    else
      inet_ntop(AF_INET6, &a, text, sizeof text);
  }
  return text;
}
