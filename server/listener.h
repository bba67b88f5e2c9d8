// The sockets the server accepts callers on. Each listener has a kind, which says how its
// callers are logged in and handed to the door: telnet today (the accepted socket is the
// door's line); a web listener is another kind.
#pragma once

#include <string>
#include <vector>

enum class ListenerKind { kTelnet };

struct Listener {
  ListenerKind kind;
  int fd = -1;        // listening, close-on-exec, non-blocking
  std::string where;  // "address port", for the log
};

// Listens on `port` of `address` ("" for every address, IPv6 and IPv4), adding the
// sockets to `out`; false and `err` when none could be opened.
bool open_listeners(ListenerKind kind, const std::string& address, int port,
                    std::vector<Listener>& out, std::string& err);

// The caller's address as text ("127.0.0.1", "::1"; an IPv4 caller on an IPv6 socket
// shows as IPv4), which the limits per address count by.
std::string peer_address(int fd);
