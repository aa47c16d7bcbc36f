#!/usr/bin/python3
"""Registrations per second of our competition server on the loopback: starts scripts/server.sh
on a free port with a fresh database and one member, sends registrations exactly as the game
builds them from a few client threads for a fixed time, and prints one JSON line.

    /usr/bin/python3 scripts/bench_server.py [--seconds 10] [--clients 4]

Every answer must be the game's "0" (registered); anything else ends the run with exit code 1.
"""

import argparse
import http.client
import json
import os
import signal
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path[:0] = [str(ROOT / "server"), str(ROOT / "server" / "tests")]

from game_client import game_body  # noqa: E402
from plimo_server.scramble import parse_key  # noqa: E402

KEY_HEX = "C4175E0A9B31D268"
USER, PASSWORD = "bench@example.com", "Bench-Pass-1"
PROGRAM = (123_456, 4_022_250_974)  # not an accepted build: stored, answered 0, not counted


def start_server(folder: Path):
    env = dict(os.environ, PLIMO_SCRAMBLE_KEY=KEY_HEX)
    db = folder / "bench.sqlite3"
    subprocess.run([str(ROOT / "scripts" / "server.sh"), "--db", str(db), "--add-member", USER,
                    PASSWORD], check=True, env=env, capture_output=True, timeout=60)
    log = open(folder / "server.log", "w")
    proc = subprocess.Popen([str(ROOT / "scripts" / "server.sh"), "--port", "0", "--db", str(db),
                             "--builds", str(folder)],
                            stdout=subprocess.PIPE, stderr=log, text=True, env=env)
    for line in proc.stdout:
        if line.startswith("Serving on http://"):
            return proc, int(line.strip().rstrip("/").rsplit(":", 1)[1])
    proc.kill()
    raise SystemExit("bench_server: the server did not start; see " + str(folder / "server.log"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--clients", type=int, default=4)
    args = parser.parse_args()
    key = parse_key(KEY_HEX)
    with tempfile.TemporaryDirectory() as tmp:
        proc, port = start_server(Path(tmp))
        done = []
        failures = []
        stop_at = time.monotonic() + args.seconds
        counter = iter(range(10**9))
        lock = threading.Lock()

        def client():
            conn = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
            while time.monotonic() < stop_at:
                with lock:
                    n = next(counter)
                # Every request differs (score and play time), so none is a repeat.
                body = game_body(key, USER, PASSWORD, 1000 + n, PROGRAM,
                                 total_play_time=10_000 + n)
                conn.request("POST", "/r0005.asp", body=body,
                             headers={"Content-Type": "application/x-www-form-urlencoded"})
                reply = conn.getresponse().read().decode("ascii", "replace")
                with lock:
                    (done if reply.startswith("0\r\n") else failures).append(reply)
            conn.close()

        start = time.monotonic()
        threads = [threading.Thread(target=client) for _ in range(args.clients)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        elapsed = time.monotonic() - start
        proc.send_signal(signal.SIGTERM)
        proc.wait(timeout=30)
    result = {"registrations": len(done), "failures": len(failures), "seconds": round(elapsed, 2),
              "clients": args.clients, "perSecond": round(len(done) / elapsed, 1)}
    print(json.dumps(result))
    return 1 if failures or not done else 0


if __name__ == "__main__":
    sys.exit(main())
