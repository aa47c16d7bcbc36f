#!/usr/bin/python3
"""Load and fault figures of our competition server on the loopback, over SQLite and over
PostgreSQL (a private cluster under /tmp, fsync on, removed at the end), printed as one JSON line.

    /usr/bin/python3 scripts/bench_server.py [--seconds 10] [--clients 200]

Load: for each database, the server as one Waitress process and as 1 and 2 Gunicorn worker
processes, each with a fresh database and one member, from --clients concurrent clients sending
registrations exactly as the game builds them for --seconds: registrations a second, the 50th
and 99th percentile answer times, and whether every answer "0" has its row and every row its
answer (the run fails when not).

Faults, with 2 workers over PostgreSQL: one worker killed a third of the way in, and PostgreSQL
stopped for a few seconds and started again. Clients then do what the game's player does after
"Try again": send the same registration again, until it is answered "0". Reported: failed tries
by kind, the longest time without a registration, and that no acknowledged registration was
lost.

Each client registers as a member of its own, as players do (the login limits hold back
attempts on one name made at the same moment).

Password guessing, one Waitress process over SQLite: 8 connections from one address send wrong
passwords for one member for --seconds, with the login limits off and with them as shipped:
guesses a second (passwords checked) and refusals a second. And the answer times of a wrong
password for a member and of a name that is no member's.
"""

import argparse
import http.client
import itertools
import json
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path[:0] = [str(ROOT / "server"), str(ROOT / "server" / "tests")]

from game_client import game_body  # noqa: E402
from private_cluster import PrivateCluster  # noqa: E402
from plimo_server.db import Database  # noqa: E402
from plimo_server.passwords import hash_password  # noqa: E402
from plimo_server.scramble import parse_key  # noqa: E402
from plimo_server.upgrade import open_database  # noqa: E402
from sqlalchemy import text  # noqa: E402

KEY_HEX = "C4175E0A9B31D268"
KEY = parse_key(KEY_HEX)
PASSWORD = "Bench-Pass-1"
# One hash for every member: each login still computes a whole one.
PASSWORD_HASH = hash_password(PASSWORD)


def member(n: int) -> str:
    return f"bench{n}@example.com"
PROGRAM = (123_456, 4_022_250_974)  # not an accepted build: stored, answered 0, not counted
REGISTERED = "0\r\n"
OUTAGE_SECONDS = 5


def add_members(where: str, count: int) -> None:
    database = Database(where, pool_size=1)
    try:
        open_database(database)
        for n in range(count):
            database.add_member(member(n), PASSWORD_HASH)
    finally:
        database.dispose()


class Server:
    """scripts/server.sh on a free port over the given database, with members bench0 to
    bench{members - 1} added."""

    def __init__(self, folder: Path, where: str, workers=None, members=1, extra=()):
        env = dict(os.environ, PLIMO_SCRAMBLE_KEY=KEY_HEX)
        sh = str(ROOT / "scripts" / "server.sh")
        add_members(where, members)
        self.log = folder / f"server-{time.monotonic_ns()}.log"
        # The server alone: no verifier of its own beside it (nor among its children).
        command = [sh, "--port", "0", "--db", where, "--builds", str(folder), "--verifiers", "0",
                   *extra]
        if workers:
            command += ["--workers", str(workers)]
        with open(self.log, "w") as log:
            self.proc = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=log, text=True,
                                         env=env)
        for line in self.proc.stdout:
            if line.startswith("Serving on http://"):
                self.port = int(line.strip().rstrip("/").rsplit(":", 1)[1])
                return
        self.proc.kill()
        raise SystemExit(f"bench_server: the server did not start; see {self.log}")

    def children(self) -> list:
        with open(f"/proc/{self.proc.pid}/task/{self.proc.pid}/children") as f:
            return sorted(int(p) for p in f.read().split())

    def stop(self):
        self.proc.send_signal(signal.SIGTERM)
        self.proc.wait(timeout=60)


class Load:
    """--clients threads, each with its own keep-alive connection, sending until stop_at. With
    retry, a registration that was not answered "0" is sent again until it is."""

    def __init__(self, port: int, clients: int, seconds: float, retry: bool):
        self.port, self.clients, self.retry = port, clients, retry
        self.stop_at = time.monotonic() + seconds
        self.give_up_at = self.stop_at + 120
        self.counter = itertools.count()
        self.lock = threading.Lock()
        self.answered, self.times, self.successes = set(), [], []
        self.failed = {}
        self.elapsed = 0.0

    def _fail(self, kind):
        with self.lock:
            self.failed[kind] = self.failed.get(kind, 0) + 1

    def _client(self, user):
        conn = None
        while time.monotonic() < self.stop_at:
            with self.lock:
                n = next(self.counter)
            # Every request differs (score and play time), so none is a repeat of another.
            body = game_body(KEY, user, PASSWORD, 1000 + n, PROGRAM, total_play_time=10_000 + n)
            while True:
                started = time.monotonic()
                try:
                    if conn is None:
                        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=120)
                    conn.request("POST", "/r0005.asp", body=body,
                                 headers={"Content-Type": "application/x-www-form-urlencoded"})
                    r = conn.getresponse()
                    reply, status = r.read().decode("ascii", "replace"), r.status
                except (OSError, http.client.HTTPException):
                    if conn is not None:
                        conn.close()
                    conn, reply, status = None, None, "connection"
                if reply is not None and reply.startswith(REGISTERED):
                    done = time.monotonic()
                    with self.lock:
                        self.answered.add(n)
                        self.times.append(done - started)
                        self.successes.append(done)
                    break
                self._fail(str(status))
                if not self.retry or time.monotonic() > self.give_up_at:
                    break
                time.sleep(0.5)
        if conn is not None:
            conn.close()

    def run(self):
        started = time.monotonic()
        threads = [threading.Thread(target=self._client, args=(member(i),))
                   for i in range(self.clients)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        self.elapsed = time.monotonic() - started
        return self


def percentile_ms(values, p) -> float:
    if len(values) < 2:
        return round(values[0] * 1000, 1) if values else 0.0
    return round(statistics.quantiles(values, n=100, method="inclusive")[p - 1] * 1000, 1)


def stored_scores(where: str) -> set:
    database = Database(where, pool_size=1)
    try:
        with database.engine.begin() as conn:
            return {s - 1000 for (s,) in conn.execute(text("SELECT score FROM registrations"))}
    finally:
        database.dispose()


def check_rows(load: Load, where: str) -> dict:
    rows = stored_scores(where)
    return {"answeredWithoutRow": len(load.answered - rows), "rowsWithoutAnswer": len(rows - load.answered)}


def longest_gap(successes, start, end) -> float:
    moments = sorted([start] + [s for s in successes if start <= s <= end] + [end])
    return round(max(b - a for a, b in zip(moments, moments[1:])), 1)


def load_run(folder, where, database, workers, clients, seconds) -> dict:
    server = Server(folder, where, workers, members=clients)
    try:
        load = Load(server.port, clients, seconds, retry=False).run()
    finally:
        server.stop()
    result = {"database": database,
              "server": f"Gunicorn, {workers} worker{'s' if workers > 1 else ''}" if workers
              else "Waitress, 1 process",
              "clients": clients, "seconds": round(load.elapsed, 1),
              "registrations": len(load.answered),
              "perSecond": round(len(load.answered) / load.elapsed, 1),
              "p50ms": percentile_ms(load.times, 50), "p99ms": percentile_ms(load.times, 99),
              "failures": sum(load.failed.values())}
    result.update(check_rows(load, where))
    print(json.dumps(result), file=sys.stderr, flush=True)
    return result


def fault_run(folder, cluster, name, clients, seconds) -> dict:
    where = cluster.create_database(f"fault_{name.replace(' ', '_')}")
    server = Server(folder, where, workers=2, members=clients)
    load = Load(server.port, clients, seconds, retry=True)
    runner = threading.Thread(target=load.run)
    began = time.monotonic()
    runner.start()
    time.sleep(seconds / 3)
    fault_at = time.monotonic()
    if name == "worker killed":
        victim = server.children()[0]
        os.kill(victim, signal.SIGKILL)
        back_at = fault_at
    else:
        cluster.stop()
        time.sleep(OUTAGE_SECONDS)
        cluster.start()
        back_at = time.monotonic()
    outage = back_at - fault_at
    runner.join()
    workers_after = len(server.children())
    server.stop()
    first_after = min((s for s in load.successes if s >= back_at), default=None)
    result = {"fault": name, "clients": clients, "seconds": round(load.elapsed, 1),
              "registrations": len(load.answered), "failedTries": load.failed,
              "databaseAwaySeconds": round(outage, 1),
              "secondsWithoutRegistration": longest_gap(load.successes, began, began + load.elapsed),
              "firstRegistrationAfterRecoverySeconds":
                  round(first_after - back_at, 2) if first_after else None,
              "workersAfter": workers_after}
    result.update(check_rows(load, where))
    result["lostAcknowledged"] = result["answeredWithoutRow"]
    print(json.dumps(result), file=sys.stderr, flush=True)
    return result


def post(conn, body: bytes):
    conn.request("POST", "/r0005.asp", body=body,
                 headers={"Content-Type": "application/x-www-form-urlencoded"})
    r = conn.getresponse()
    return r.read().decode("ascii", "replace").split("\r\n", 1)[0]


def guessing_run(folder, limits: bool, seconds: float, connections=8) -> dict:
    """Wrong passwords for one member from one address, as fast as the server answers."""
    extra = [] if limits else ["--login-delay", "0"]
    server = Server(folder, str(folder / f"guess-{limits}.sqlite3"), members=1, extra=extra)
    answers, lock = {}, threading.Lock()
    counter = itertools.count()
    stop_at = time.monotonic() + seconds
    last_guess = [0.0]
    started = time.monotonic()

    def guesser():
        conn = http.client.HTTPConnection("127.0.0.1", server.port, timeout=60)
        while time.monotonic() < stop_at:
            code = post(conn, game_body(KEY, member(0), f"guess-{next(counter)}", 1, PROGRAM))
            with lock:
                answers[code] = answers.get(code, 0) + 1
                if code == "3":
                    last_guess[0] = time.monotonic() - started
        conn.close()

    threads = [threading.Thread(target=guesser) for _ in range(connections)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    elapsed = time.monotonic() - started
    server.stop()
    result = {"limits": "as shipped" if limits else "off", "connections": connections,
              "seconds": round(elapsed, 1), "guesses": answers.get("3", 0),
              "guessesPerSecond": round(answers.get("3", 0) / elapsed, 1),
              "refusedPerSecond": round(answers.get("429", 0) / elapsed, 1),
              "lastGuessAtSeconds": round(last_guess[0], 1), "answers": answers}
    print(json.dumps(result), file=sys.stderr, flush=True)
    return result


def login_timing(folder, tries=30) -> dict:
    """Answer times of a wrong password for a member and of a name that is no member's."""
    server = Server(folder, str(folder / "timing.sqlite3"), members=1, extra=["--login-delay", "0"])
    times = {"3": [], "2": []}
    conn = http.client.HTTPConnection("127.0.0.1", server.port, timeout=60)
    for n in range(tries):
        for user in (member(0), f"nobody{n}@example.com"):
            body = game_body(KEY, user, "wrong", 1, PROGRAM)
            began = time.monotonic()
            times[post(conn, body)].append(time.monotonic() - began)
    conn.close()
    server.stop()
    result = {"tries": tries, "wrongPasswordMs": round(statistics.median(times["3"]) * 1000, 1),
              "unknownNameMs": round(statistics.median(times["2"]) * 1000, 1)}
    print(json.dumps(result), file=sys.stderr, flush=True)
    return result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--clients", type=int, default=200)
    args = parser.parse_args()
    load, faults = [], []
    with tempfile.TemporaryDirectory() as tmp, PrivateCluster(durable=True) as cluster:
        folder = Path(tmp)
        for workers in (None, 1, 2):
            load.append(load_run(folder, str(folder / f"bench-{workers}.sqlite3"), "SQLite",
                                 workers, args.clients, args.seconds))
        for workers in (None, 1, 2):
            load.append(load_run(folder, cluster.create_database(f"bench_{workers}"), "PostgreSQL",
                                 workers, args.clients, args.seconds))
        for name in ("worker killed", "PostgreSQL stopped and started"):
            faults.append(fault_run(folder, cluster, name, args.clients, max(args.seconds, 15)))
        guessing = [guessing_run(folder, limits, max(args.seconds, 20)) for limits in (False, True)]
        timing = login_timing(folder)
    print(json.dumps({"load": load, "faults": faults, "guessing": guessing, "loginTiming": timing}))
    broken = [r for r in load if r["failures"] or r["answeredWithoutRow"] or r["rowsWithoutAnswer"]]
    broken += [r for r in faults if r["answeredWithoutRow"] or r["rowsWithoutAnswer"]]
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
