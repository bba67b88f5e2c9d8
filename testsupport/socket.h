// A connected TCP pair on the loopback interface, for the tests and benchmarks that put
// a caller on a telnet socket: an ephemeral port, so runs at the same time never clash.
#pragma once

struct LoopbackPair {
  int client = -1;    // the caller's end
  int accepted = -1;  // the board's end, handed to the door
};

// A listener on 127.0.0.1 on a port the system picks, close-on-exec, backlog 1; -1 on
// failure. `port` gets the port.
int listen_on_loopback(int& port);
// The next connection to `listener`, close-on-exec, or -1 when none comes within
// `seconds`.
int accept_within(int listener, int seconds);

// Listens on 127.0.0.1 on a port the system picks, connects, accepts and closes the
// listener; both descriptors are close-on-exec and the caller's to close. -1 on failure.
LoopbackPair loopback_pair();

// A port on 127.0.0.1 that nothing listens on now (the system picks it).
int free_port();
// True when something listens on 127.0.0.1:port, found without connecting (a connection
// would use up a one-caller listener such as socat's nofork).
bool listening(int port);
// A connection to 127.0.0.1:port, close-on-exec; -1 on failure.
int connect_to(int port);
