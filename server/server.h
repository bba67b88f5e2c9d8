// zorv-server's core: it accepts callers on its listeners, logs each in on a thread of his
// own, gives him a free node and starts the door there on his socket; it reaps the doors
// and frees their nodes; on SIGTERM (or SIGINT) it stops listening, hangs up every node
// (SIGHUP, which the door takes for the caller's hang-up: he is saved), waits for them
// and returns.
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "server/listener.h"
#include "server/login.h"
#include "server/node_table.h"
#include "server/server_log.h"

struct ServerSettings {
  std::string game_dir;  // ends with '/'
  std::string zorv;      // the door program
  std::string listen;    // "" for every address
  int telnet_port = 2323;
  int players = 4;        // nodes, PLAYERS_AT_ONCE of the doors
  int per_address = 4;    // connections at once from one address
  int stop_seconds = 20;  // how long a SIGTERM waits for the nodes before SIGKILL
};

class Server {
 public:
  Server(const ServerSettings& settings, ServerLog& log, LoginDesk& desk);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;
  // Blocks the signals it handles (before any thread starts) and opens the listeners;
  // false and `err` when it cannot.
  bool open(std::string& err);
  // Serves until SIGTERM or SIGINT; the exit code.
  int run();

 private:
  void accept_from(const Listener& listener);
  // A caller's thread: his login, then his node.
  void serve(int fd, const std::string& address);
  bool hand_over(int fd, const std::string& address, const LoginDesk::Caller& caller,
                 CallerLine& line);
  // Reaps every door that has ended; true when one did.
  void reap();
  void stop();
  void log_end(int node, const NodeTable::Node& was, int status);

  ServerSettings settings_;
  ServerLog& log_;
  LoginDesk& desk_;
  std::vector<Listener> listeners_;
  int signal_fd_ = -1;

  std::mutex mutex_;  // what follows
  NodeTable nodes_;
  std::map<std::string, int> per_address_;  // connections open now, logging in or playing
  std::set<int> logging_in_;                // sockets of callers not yet handed over
  int threads_ = 0;                         // callers' threads running
  std::condition_variable threads_done_;
  bool stopping_ = false;
};
