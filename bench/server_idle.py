#!/usr/bin/env python3
"""The door server's own cost with callers on it, in an optimised build:

    bench/server_idle.py [CALLERS [SECONDS]]      (32 callers, 30 s by default)

Installs a release build into a fresh game directory, starts zorv-server there on
127.0.0.1 with a node for each caller, logs each in with a new account over telnet, lets
the door reach its opening screen and leaves the callers idle. Prints the processor time
of the server and of all the doors together over the idle span, how long each caller
took from connecting to the opening screen (the Argon2id hash of his new account, the
door's start and its ANSI detection), and how long a SIGTERM took to hang up
every node, with the server's exit code.
"""
import os
import re
import signal
import socket
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK  # utime, stime


def children(pid):
    out = subprocess.run(["pgrep", "-P", str(pid)], capture_output=True, text=True).stdout
    return [int(p) for p in out.split()]


def read_until(sock, got, text, seconds=30):
    end = time.time() + seconds
    while text.encode() not in got:
        sock.settimeout(max(0.01, end - time.time()))
        try:
            data = sock.recv(4096)
        except socket.timeout:
            raise SystemExit(f"no {text!r} within {seconds} s")
        if not data:
            raise SystemExit(f"closed before {text!r}")
        got += data
    return got


def log_in(port, name):
    s = socket.create_connection(("127.0.0.1", port))
    got = bytearray()
    for prompt, answer in (("Your name", name), ("Make one (Y/N)? ", "y"),
                           ("Choose a password: ", "pw-" + name),
                           ("The same password again: ", "pw-" + name)):
        got = read_until(s, got, prompt)
        got = got[got.find(prompt.encode()) + len(prompt):]
        s.sendall((answer + "\r\n").encode())
    got = read_until(s, got, "\x1b[6n")
    s.sendall(b"\x1b[24;80R")
    read_until(s, got, "Press any key")
    return s


def main():
    callers = int(sys.argv[1]) if len(sys.argv) > 1 else 32
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 30
    subprocess.run(["make", "-s", "-C", ROOT, "build-release", "JOBS=6"], check=True,
                   stdout=subprocess.DEVNULL)
    with tempfile.TemporaryDirectory(prefix="zorv-server-bench-") as game:
        subprocess.run(["cmake", "--install", os.path.join(ROOT, "build/release"), "--prefix", game],
                       check=True, stdout=subprocess.DEVNULL)
        probe = socket.socket()
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
        probe.close()
        server = subprocess.Popen(["./zorv-server", "--listen", "127.0.0.1", "--telnet", str(port),
                                   "--players", str(callers), "--per-address", str(callers)],
                                  cwd=game)
        time.sleep(0.5)
        start = time.time()
        lines = [log_in(port, f"caller{i:02d}") for i in range(callers)]
        logins = time.time() - start
        time.sleep(2)  # the doors settle at their opening screen
        doors = children(server.pid)
        before = cpu_seconds(server.pid), sum(cpu_seconds(d) for d in doors)
        time.sleep(seconds)
        after = cpu_seconds(server.pid), sum(cpu_seconds(d) for d in doors)
        print(f"{callers} callers idle for {seconds:.0f} s: zorv-server {after[0] - before[0]:.2f} s "
              f"of processor time, the {len(doors)} doors together {after[1] - before[1]:.2f} s")
        print(f"from connecting to the door's opening screen, a new account each: {logins:.2f} s "
              f"for {callers} one after another ({logins / callers * 1000:.0f} ms each: the "
              f"hash, the door's start and its ANSI detection)")
        start = time.time()
        server.send_signal(signal.SIGTERM)
        code = server.wait(60)
        print(f"SIGTERM: every node hung up and the server ended in {time.time() - start:.2f} s, "
              f"exit code {code}")
        with open(os.path.join(game, "zorv-server.log")) as f:
            ended = len(re.findall(r"ended \(exit code", f.read()))
        print(f"nodes ended by an exit of their own: {ended} of {callers}")
        for s in lines:
            s.close()


if __name__ == "__main__":
    main()
