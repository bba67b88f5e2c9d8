#include "console/key_wait.h"

#include <poll.h>

#include <cerrno>

#include "console/conio.h"
#include "console/end_signals.h"
#include "console/ui.h"

namespace console {

KeyWait wait_for_key() {
  for (;;) {
    if (end_signal() != 0) return KeyWait::kEndSignal;
    if (conio::kbhit()) return KeyWait::kKey;  // draws the screen first when it has changed
    const int fd = ui.backend != nullptr ? ui.backend->input_fd() : -1;
    if (fd < 0) return KeyWait::kNoKeyboard;
    // A new terminal size wakes the wait too: kbhit then draws the screen afresh.
    pollfd p[3] = {
        {fd, POLLIN, 0}, {end_signal_fd(), POLLIN, 0}, {ui.backend->resize_fd(), POLLIN, 0}};
    if (poll(p, 3, -1) < 0) {
      if (errno == EINTR) continue;  // the note is looked at again
      return KeyWait::kHungUp;
    }
    // A terminal that has hung up stays readable: one last look for keys, then it is gone.
    if ((p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 && !conio::kbhit())
      return KeyWait::kHungUp;
  }
}

}  // namespace console
