#!/usr/bin/env python3
"""A code page 437 terminal inside a UTF-8 one, for the end-to-end tests.

Runs a command (a telnet client) on a pty of its own and shows every byte it prints as
its CP437 character, as a BBS terminal (SyncTERM, NetRunner) does; the keys typed in
UTF-8 reach the command in CP437. The outer terminal (a tmux pane) answers the cursor
requests, so the cursor moves one column for every byte, as on a CP437 terminal.

    cp437_terminal.py COMMAND [ARGUMENTS...]
"""
import fcntl
import os
import pty
import select
import sys
import termios
import tty


def main():
    size = fcntl.ioctl(0, termios.TIOCGWINSZ, b"\0" * 8)
    pid, fd = pty.fork()
    if pid == 0:
        os.execvp(sys.argv[1], sys.argv[1:])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, size)
    tty.setraw(0)
    while True:
        ready, _, _ = select.select([0, fd], [], [])
        if fd in ready:
            try:
                data = os.read(fd, 4096)
            except OSError:  # the command has ended
                break
            if not data:
                break
            os.write(1, data.decode("cp437").encode("utf-8"))
        if 0 in ready:
            data = os.read(0, 4096)
            if not data:
                break
            os.write(fd, data.decode("utf-8", "replace").encode("cp437", "replace"))
    os.waitpid(pid, 0)


if __name__ == "__main__":
    main()
