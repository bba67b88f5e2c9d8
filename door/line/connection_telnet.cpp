#include "door/line/connection_telnet.h"

#include <libtelnet.h>

#include <cstring>

namespace {

// What the door agrees to: it echoes and suppresses go-ahead, and takes binary both
// ways when the caller's client asks. Everything else is refused.
const telnet_telopt_t kOptions[] = {
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {-1, 0, 0},
};

}  // namespace

void TelnetConnection::TelnetFree::operator()(telnet_t* t) const { telnet_free(t); }

TelnetConnection::TelnetConnection(int fd) : FdConnection(fd, fd) {
  telnet_.reset(telnet_init(kOptions, &TelnetConnection::on_event, 0, this));
  telnet_negotiate(telnet_.get(), TELNET_WILL, TELNET_TELOPT_ECHO);
  telnet_negotiate(telnet_.get(), TELNET_WILL, TELNET_TELOPT_SGA);
}

TelnetConnection::~TelnetConnection() = default;

// The library's own send looks at every byte and hands the text over in pieces; here the
// 0xFF bytes are found with memchr and each run up to one goes out as it is, straight
// from the caller's buffer when it is long (FdConnection::send_raw), followed by the
// second 0xFF that makes the pair. The bytes on the wire are those of telnet_send.
void TelnetConnection::write(const char* data, size_t n) {
  static const char kIac = static_cast<char>(0xFF);
  while (n > 0) {
    const auto* iac = static_cast<const char*>(std::memchr(data, 0xFF, n));
    const size_t run = iac ? static_cast<size_t>(iac - data) + 1 : n;  // the IAC with its run
    send_raw(data, run);
    if (iac) send_raw(&kIac, 1);
    data += run;
    n -= run;
  }
}

void TelnetConnection::received(const char* data, size_t n) { telnet_recv(telnet_.get(), data, n); }

void TelnetConnection::on_event(telnet_t*, telnet_event_t* ev, void* self) {
  auto* c = static_cast<TelnetConnection*>(self);
  switch (ev->type) {
    case TELNET_EV_DATA:
      if (!c->dropping_subnegotiation_) c->take_keys(ev->data.buffer, ev->data.size);
      break;
    case TELNET_EV_IAC:
      c->dropping_subnegotiation_ = false;  // the IAC SE that ends an oversized one
      break;
    case TELNET_EV_SEND: c->send_raw(ev->data.buffer, ev->data.size); break;
    case TELNET_EV_WARNING:
      // A subnegotiation longer than the library's buffer: the library goes on with
      // the rest of it as data, which is no caller's key. (Its error code is not set
      // for warnings in every version of the library; the message is.)
      if (ev->error.msg != nullptr && std::strstr(ev->error.msg, "buffer size limit") != nullptr)
        c->dropping_subnegotiation_ = true;
      break;
    case TELNET_EV_ERROR:
      c->lose_carrier();  // the stream cannot be followed any more
      break;
    default: break;  // negotiation is answered by libtelnet from kOptions
  }
}
