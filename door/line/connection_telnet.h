// The caller on a telnet socket the board handed over (DOOR32.SYS).
//
// Telnet is handled with libtelnet: the door offers WILL ECHO and WILL SGA as a board
// does, answers every negotiation (refusing what it does not support), and no telnet
// command ever reaches the game as a key. A 0xFF byte the door sends goes out as IAC IAC;
// the door's own output does not go through the library (see write()).
// The caller's Enter arrives as CR NUL, CR LF, a lone CR or a lone LF: each is one key 13.
// The door's own line ends (LF CR) go out as they are.
#pragma once

#include <memory>

#include "door/line/fd_connection.h"

struct telnet_t;
union telnet_event_t;

class TelnetConnection : public FdConnection {
 public:
  // `fd` is the connected socket; it is not owned and stays open.
  explicit TelnetConnection(int fd);
  ~TelnetConnection() override;
  void write(const char* data, size_t n) override;

 protected:
  void received(const char* data, size_t n) override;

 private:
  static void on_event(telnet_t* t, telnet_event_t* ev, void* self);

  struct TelnetFree {
    void operator()(telnet_t* t) const;
  };
  std::unique_ptr<telnet_t, TelnetFree> telnet_;
  bool dropping_subnegotiation_ = false;  // up to the next telnet command
};
