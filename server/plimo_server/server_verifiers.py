"""The verifier processes server.sh starts beside the server (--verifiers N, one by default), so
one command runs a whole competition: registrations with a replay reach "verified" without an
operator starting anything else. Verifier units on other machines (--verifiers 0 here) work the
same queue.

Each is a `server.sh --verifier` process like any other: its own database connections, its log
on the server's standard error, its counts in the server's metrics folder. They are started
before the server answers, and each must say it verifies (having checked its runner in its
fence) or the server refuses to start with the verifier's reason. They stop with the server:
SIGTERM when it stops (each then kills its runner and gives its replay back), and the kernel sends
them SIGTERM should the server die without stopping them (PR_SET_PDEATHSIG). One that ends by
itself is started again after RESTART_SECONDS.
"""

import ctypes
import logging
import os
import select
import signal
import subprocess
import threading
import time

RESTART_SECONDS = 30
READY = "Verifying as "
_PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)

log = logging.getLogger("plimo_server.verifiers")


def _dies_with_parent():
    # Tied to the thread that starts it: the main thread, or the watcher of this very process.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGTERM, 0, 0, 0)


class ServerVerifiers:
    def __init__(self, command: list, count: int, start_seconds: float,
                 announce=lambda line: print(line, flush=True)):
        self.command = command
        self.count = count
        self.start_seconds = start_seconds
        self.announce = announce
        self.stopping = threading.Event()
        self._processes = []
        self._lock = threading.Lock()

    def start(self):
        """Starts them all; None once each verifies, else why one did not (the others are
        stopped again)."""
        for number in range(1, self.count + 1):
            proc, problem = self._start_one(number)
            if problem:
                self.stop()
                return problem
            threading.Thread(target=self._watch, args=(number, proc), daemon=True,
                             name=f"verifier-{number}").start()
        return None

    def _start_one(self, number: int):
        proc = subprocess.Popen(self.command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                preexec_fn=_dies_with_parent)
        with self._lock:
            self._processes.append(proc)
        lines = _startup_lines(proc, self.start_seconds)
        for line in lines:
            self.announce(f"verifier {number}: {line}")
        if lines and lines[-1].startswith(READY):
            return proc, None
        if proc.poll() is None:
            proc.terminate()
        _end(proc)
        return proc, (f"verifier {number} did not start (exit status {proc.returncode}; its "
                      "reason is above)")

    def _watch(self, number: int, proc) -> None:
        while True:
            _wait_for_end(proc, self.stopping)
            if self.stopping.is_set():
                return
            log.error("verifier %d (process %d) ended by itself (exit status %s); starting "
                      "another in %d s", number, proc.pid, proc.poll(), RESTART_SECONDS)
            if self.stopping.wait(RESTART_SECONDS):
                return
            proc, problem = self._start_one(number)
            if problem:
                log.error("%s", problem)

    def stop(self) -> None:
        """SIGTERM to each, then each waited for (killed after 30 s)."""
        self.stopping.set()
        with self._lock:
            processes = list(self._processes)
        for proc in processes:
            if proc.poll() is None:
                proc.send_signal(signal.SIGTERM)
        for proc in processes:
            _end(proc)


def _startup_lines(proc, seconds: float) -> list:
    """The verifier's lines on standard output until it says it verifies, ends or runs out of
    time."""
    deadline = time.monotonic() + seconds
    fd = proc.stdout.fileno()
    text, lines = b"", []
    while time.monotonic() < deadline:
        if not select.select([fd], [], [], max(0.0, deadline - time.monotonic()))[0]:
            break
        chunk = os.read(fd, 4096)
        if not chunk:
            break
        text += chunk
        while b"\n" in text:
            line, text = text.split(b"\n", 1)
            lines.append(line.decode("utf-8", "replace"))
            if lines[-1].startswith(READY):
                return lines
    return lines


def _wait_for_end(proc, stopping) -> None:
    try:
        pidfd = os.pidfd_open(proc.pid)
    except ProcessLookupError:  # ended, and already collected (Gunicorn's master collects all)
        return
    try:
        while not stopping.is_set() and proc.poll() is None:
            select.select([pidfd], [], [], 1.0)
    finally:
        os.close(pidfd)


def _end(proc) -> None:
    try:
        proc.wait(timeout=30)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    finally:
        proc.stdout.close()
