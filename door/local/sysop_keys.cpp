// The sysop's function keys and the drop to a shell.
#include "door/local/sysop_keys.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/end_signals.h"
#include "console/ui.h"
#include "door/exit.h"
#include "door/local/local_console.h"
#include "door/local/mirror.h"
#include "door/local/statusline.h"
#include "door/local/sysop_notes.h"
#include "door/local/window_backlog.h"
#include "door/output.h"
#include "door/state.h"

namespace {

constexpr int kShellLookMs = 100;

enum Key { kAltD = 288, kF6 = 320, kF7 = 321, kF9 = 323, kF10 = 324, kHome = 327 };

// How a run of the shell ended for the door.
enum class ShellEnd { kExited, kLeftRunning };

// True when `fd` is the door's own controlling terminal: a local logon's terminal.
bool is_door_terminal(int fd) { return tcgetsid(fd) >= 0; }

// In the shell's child: a session of its own, with the sysop's terminal (opened afresh
// from `path`) made its controlling terminal. The door's session may have the caller's
// line as its terminal (a board that forks a pty for the door): in it, /dev/tty, a
// password prompt and job control would be the caller's, and his hang-up would end the
// shell. Should the terminal be another session's already, the shell has none, which
// still keeps it off the caller's line.
void take_terminal_of_its_own(const char* path) {
  setsid();
  const int fd = ::open(path, O_RDWR | O_CLOEXEC);
  if (fd < 0) return;
  ioctl(fd, TIOCSCTTY, 0);
  ::close(fd);
}

// Waits for the shell, looking at the end signals as every wait of the door does. A shell
// in a session of its own is left to the sysop when the caller hangs up; one in the
// door's session (a local logon's terminal) is sent SIGHUP and waited for.
ShellEnd wait_for_shell(pid_t pid, bool own_session) {
  bool told = false;
  for (;;) {
    int status;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) return ShellEnd::kExited;
    if (hangup_signalled) {
      if (own_session) return ShellEnd::kLeftRunning;
      if (!told) told = kill(pid, SIGHUP) == 0;
    }
    // The shell's end is looked for every tenth of a second; a signal wakes the wait at
    // once, but once noted its pipe stays readable and is no longer waited on.
    pollfd p{console::end_signal_fd(), POLLIN, 0};
    ::poll(&p, p.fd >= 0 && !hangup_signalled ? 1 : 0, kShellLookMs);
  }
}

// The shell runs on the sysop's terminal only (never on the door's standard input and
// output, which may be the caller's line). Like system(), the door ignores the
// terminal's interrupt and quit keys while it waits.
ShellEnd run_shell(int in_fd, int out_fd) {
  const char* shell = std::getenv("SHELL");
  if (!shell || !*shell) shell = "/bin/sh";
  char path[256];
  const bool own_session = !is_door_terminal(in_fd) && ttyname_r(in_fd, path, sizeof path) == 0;
  struct sigaction ignore = {}, old_int, old_quit;
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);
  ShellEnd end = ShellEnd::kExited;
  pid_t pid = fork();
  if (pid == 0) {
    if (own_session) take_terminal_of_its_own(path);
    dup2(in_fd, 0);
    dup2(out_fd, 1);
    dup2(out_fd, 2);
    for (int sig : {SIGINT, SIGQUIT, SIGPIPE}) signal(sig, SIG_DFL);
    execl(shell, shell, static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid > 0) end = wait_for_shell(pid, own_session);
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  return end;
}

void say_on_terminal(int fd, const char* text) {
  if (::write(fd, text, std::strlen(text)) < 0) {
    // The sysop's terminal is gone; the shell will find that out itself.
  }
}

// Sends rows 1-23 of a saved screen to both sides, colour changes included, stopping
// at column 78 of row 23 so that neither screen scrolls.
void resend_screen(const std::vector<uint8_t>& saved) {
  int last_attr = 0;
  for (int row = 1; row <= 23; ++row) {
    int cols = row == 23 ? 78 : 80;
    for (int col = 1; col <= cols; ++col) {
      size_t at = ((row - 1) * 80 + (col - 1)) * 2;
      int ch = saved[at], attr = saved[at + 1];
      if (td.TDAnsiColor && attr != last_attr) {
        char seq[16];
        TDPrintf("%s", ibmtoansi(attr, seq));
        last_attr = attr;
      }
      TDPutch(ch);
    }
  }
}

}  // namespace

void DropToShell() {
  const int terminal_in = local_screen_is_drawn() ? ui.backend->input_fd() : -1;
  const int terminal_out = local_screen_is_drawn() ? ui.backend->output_fd() : -1;
  if (!td.TDDropToDOS && (terminal_in < 0 || terminal_out < 0)) {
    td.status_note = "[ALT]+[D]: no local terminal to run a shell on";
    UpdateStatusLine();
    return;
  }
  int fore = ui.UIFore, back = ui.UIBack;
  int col = UICursorColumn(), row = UICursorRow();
  std::vector<uint8_t> videobuffer(4000);
  UISave(1, 1, 25, 80, videobuffer.data());
  TDSetColor(14, 0);
  TDPrintf("\nYour sysop has dropped to DOS.....\n");
  TDDelay(0);
  char cwd[4096];
  bool have_cwd = getcwd(cwd, sizeof cwd) != nullptr;
  UIFill(1, 1, 25, 80, ' ', 0x07);
  UICursorMove(1, 1);
  UIRefresh();
  if (ui.backend) ui.backend->suspend();
  if (terminal_out >= 0) say_on_terminal(terminal_out, "Type EXIT to return to the door.....\n");
  if (td.TDDropToDOS) {
    td.TDDropToDOS();
  } else if (run_shell(terminal_in, terminal_out) == ShellEnd::kLeftRunning) {
    // The caller has hung up: he is saved now, and the terminal stays the shell's.
    leave_local_console_to_shell();
    end_program(0);
  }
  if (have_cwd && chdir(cwd) != 0) {
    // The directory went away while the sysop was out; stay where the shell left us.
  }
  if (ui.backend) ui.backend->resume();
  UIRestore(1, 1, 25, 80, videobuffer.data());
  UICursorMove(row, col);
  TDClrScr();
  resend_screen(videobuffer);
  TDSetColor(fore, back);
  TDPrintf(" \b");
  TDGotoXY(col, row);
}

int SysopKey() {
  window_catch_up();  // the sysop's keys work on the screen the caller has
  int key = UIGetKey();
  if (!td.status_note.empty()) {
    td.status_note.clear();
    UpdateStatusLine();
  }
  switch (key) {
    case kAltD: DropToShell(); return 0;
    case kF6:
      td.TDMinutesLeft -= 5;
      UpdateStatusLine();
      return 0;
    case kF7:
      td.TDMinutesLeft += 5;
      UpdateStatusLine();
      return 0;
    case kF9: end_program(0);
    case kF10:
      if (!td.chat) ChatMode();
      return 0;
    case kHome:
      td.help = !td.help;
      UpdateStatusLine();
      return 0;
    default: return key;
  }
}
