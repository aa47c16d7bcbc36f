"""Our competition server for the programs' end-to-end tests: scripts/server.sh on the loopback
with a database of its own and one member, knowing the builds under test.

A program built for a fixed port (the test builds have the server's host and port built in,
scripts/build.sh) needs the server on that port; another worktree's tests may hold it for a
while, so starting there is tried again for up to three minutes. Port 0 takes a free one (the
browser program asks the server it came from)."""

import os
import sqlite3
import subprocess
import time

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SERVER = os.path.join(REPO, "scripts", "server.sh")
MEMBER, PASSWORD = "anna@example.com", "s3cret pw&1"


class CompetitionServer:
    def __init__(self, folder, builds, cmake_cache, port=0, key=None, version=None, web=None):
        """builds: the accepted-build records (a file, or a build folder holding one);
        cmake_cache: the build's CMakeCache.txt, whose scramble key the server takes; web: the
        folder served at /play/."""
        self.folder = folder
        self.db = os.path.join(folder, "scores.sqlite3")
        if not os.path.exists(self.db):
            subprocess.run([SERVER, "--db", self.db, "--add-member", MEMBER, PASSWORD], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The cases that want their replays verified start a verifier of their own.
        args = [SERVER, "--host", "127.0.0.1", "--port", str(port), "--db", self.db,
                "--builds", builds, "--cmake-cache", cmake_cache, "--verifiers", "0"]
        if web:
            args += ["--web", web]
        if key:
            args += ["--key", key]
        if version is not None:
            args += ["--version", str(version)]
        self.log_path = os.path.join(folder, "server.log")
        self.log = open(self.log_path, "w")
        self.verifier = None
        deadline = time.time() + (180 if port else 0)
        while True:
            self.process = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=self.log,
                                            text=True)
            for line in self.process.stdout:
                if line.startswith("Serving on"):
                    self.address = line.split()[-1].rstrip("/")
                    return
            self.process.wait()
            self.process.stdout.close()
            if time.time() > deadline:
                self.log.close()
                raise AssertionError("the competition server did not start on port %s; see %s"
                                     % (port or "any", self.log_path))
            time.sleep(2)

    def start_verifier(self, runner):
        """A verifier process of the server's, playing each replay again with the runner."""
        log = open(os.path.join(self.folder, "verifier.log"), "w")
        # The sanitizer build's runner reserves more address space than a memory limit allows.
        self.verifier = subprocess.Popen([SERVER, "--verifier", "--db", self.db, "--runner", runner,
                                          "--runner-memory", "0", "--poll", "0.5"],
                                         stdout=log, stderr=subprocess.STDOUT)
        log.close()

    def registrations(self):
        with sqlite3.connect(self.db) as conn:
            conn.row_factory = sqlite3.Row
            return [dict(r) for r in conn.execute("SELECT * FROM registrations")]

    def log_text(self):
        self.log.flush()
        with open(self.log_path) as log:
            return log.read()

    def stop(self):
        if self.verifier and self.verifier.poll() is None:
            self.verifier.terminate()
            self.verifier.wait(timeout=30)
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=10)
        if not self.process.stdout.closed:
            self.process.stdout.close()
        if not self.log.closed:
            self.log.close()
