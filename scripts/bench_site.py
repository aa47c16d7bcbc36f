#!/usr/bin/python3
"""Figures of the competition's site at a million games, printed as one JSON line:

    /usr/bin/python3 scripts/bench_site.py [--registrations 1000000] [--members 100000]

A private PostgreSQL cluster (fsync on, removed at the end) gets a competition made here, not
by HTTP: --members members and --registrations registrations spread over the year up to now
(a few members play much more than most; Windows, Linux and the browser; both teams; most
verified, some pending, unverified, rejected or flagged). The bests and records are computed by
the server's own window functions (bests.rebuild, records.rebuild), as an upgrade fills them.

Then the server runs as 2 Gunicorn workers and for each period the standings page (its first
page, and a deep one for all time) and its API answer are asked for one at a time: the server's
own times from its Server-Timing header, "db" the data layer's queries and "app" the whole
request in the application, median and 99th percentile. Last, pages a second from 2 workers
under wrk's load (16 connections, the four periods' pages in turn), straight to the server and
through nginx with the checked-in site and its one-second micro-cache.
"""

import argparse
import csv
import datetime
import io
import json
import os
import random
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path[:0] = [str(ROOT / "server"), str(ROOT / "server" / "tests")]

import psycopg2  # noqa: E402
from conftest import http_request  # noqa: E402
from private_cluster import PrivateCluster  # noqa: E402
from private_nginx import PrivateNginx  # noqa: E402
from plimo_server import bests, records  # noqa: E402
from plimo_server.db import Database  # noqa: E402
from plimo_server.upgrade import open_database  # noqa: E402

PERIODS = ("day", "week", "month", "all")
PROGRAMS = ("windows", "linux", "browser")
BUILDS = {"windows": "plimo-i686", "linux": "plimo-linux-x86_64", "browser": "plimo-web"}
WARM_UP = 16
MARKS = (("verified", 70), ("pending", 8), ("unverified", 12), ("rejected", 10))


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(len(ordered) * share))]


def generate(address: str, members: int, registrations: int, seed: int = 1) -> dict:
    """Fills the database; returns what it took."""
    rng = random.Random(seed)
    now = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)
    start = now - datetime.timedelta(days=365)
    timings = {}
    conn = psycopg2.connect(address)
    cur = conn.cursor()

    t = time.monotonic()
    rows = io.StringIO()
    writer = csv.writer(rows)
    for n in range(1, members + 1):
        writer.writerow([n, f"player{n}@example.com", "bench", start.isoformat(), f"player{n}"])
    rows.seek(0)
    cur.copy_expert("COPY members (id, user_name, password_hash, created_at, public_name) "
                    "FROM STDIN WITH (FORMAT csv)", rows)
    # Who plays: a few members very often, most a few times (a Pareto draw of activity).
    weights = [rng.paretovariate(1.2) for _ in range(members)]
    players = rng.choices(range(1, members + 1), weights=weights, k=registrations)
    moments = sorted(rng.random() for _ in range(registrations))
    # An empty field is NULL to COPY's csv format (a team unknown, no verdict yet).
    rows = io.StringIO()
    writer = csv.writer(rows)
    marks = [m for m, share in MARKS for _ in range(share)]
    for i in range(registrations):
        received = start + datetime.timedelta(seconds=int(moments[i] * 365 * 86400))
        program = rng.choices(PROGRAMS, (50, 15, 35))[0]
        mark = rng.choice(marks)
        team = "" if mark == "unverified" else rng.choices(("gamer", "business"), (60, 40))[0]
        flags = 1 if rng.random() < 0.01 else 0
        score = int(rng.lognormvariate(8.5, 0.8))
        settled = mark in ("verified", "rejected")
        verified_at = (received + datetime.timedelta(seconds=rng.randint(5, 600))).isoformat() \
            if settled else ""
        writer.writerow([i + 1, players[i], score, rng.randint(30_000, 900_000), 3_600_000,
                         "6B29FC40-CA47-1067-B31D-00DD010662DA", BUILDS[program], 1, 2, "bench",
                         1, received.isoformat(), flags, f"bench-{i}", mark,
                         "different score" if mark == "rejected" else "", verified_at, team,
                         program])
    rows.seek(0)
    cur.copy_expert(
        "COPY registrations (id, member_id, score, best_game_time, total_play_time, computer_id,"
        " build, program_size, program_crc32, system, clock_rate, received_at, flags,"
        " request_digest, verification, verification_reason, verified_at, team, program) FROM"
        " STDIN WITH (FORMAT csv)", rows)
    for table in ("members", "registrations"):
        cur.execute(f"SELECT setval(pg_get_serial_sequence('{table}', 'id'), "
                    f"(SELECT max(id) FROM {table}))")
    conn.commit()
    timings["rows_seconds"] = round(time.monotonic() - t, 1)
    conn.close()

    database = Database(address, pool_size=1)
    try:
        t = time.monotonic()
        with database.writing() as c:
            c.exec_driver_sql("SET LOCAL work_mem = '256MB'")
            bests.rebuild(c, now)
        timings["bests_seconds"] = round(time.monotonic() - t, 1)
        t = time.monotonic()
        with database.writing() as c:
            c.exec_driver_sql("SET LOCAL work_mem = '256MB'")
            records.rebuild(c)
        timings["records_seconds"] = round(time.monotonic() - t, 1)
        with database.engine.connect() as c:
            c = c.execution_options(isolation_level="AUTOCOMMIT")
            c.exec_driver_sql("VACUUM ANALYZE")
            # The load written out now, not by a checkpoint in the middle of the measures.
            c.exec_driver_sql("CHECKPOINT")
            timings["member_bests_rows"] = c.exec_driver_sql(
                "SELECT count(*) FROM member_bests").scalar()
            timings["record_rows"] = c.exec_driver_sql("SELECT count(*) FROM records").scalar()
            timings["database_mib"] = round(c.exec_driver_sql(
                "SELECT pg_database_size(current_database())").scalar() / 2**20)
    finally:
        database.dispose()
    return timings


def start_server(address: str, folder: Path):
    log = open(folder / "server.log", "w")
    proc = subprocess.Popen(
        [str(ROOT / "scripts" / "server.sh"), "--port", "0", "--db", address, "--workers", "2",
         "--threads", "4", "--builds", str(folder), "--api-limit", "0",
         "--trusted-proxy", "127.0.0.1", "--verifiers", "0"],
        stdout=subprocess.PIPE, stderr=log, text=True,
        env=dict(os.environ, PLIMO_SCRAMBLE_KEY="C4175E0A9B31D268"))
    for line in proc.stdout:
        if line.startswith("Serving on http://"):
            return proc, int(line.strip().rstrip("/").rsplit(":", 1)[1])
    raise SystemExit("bench_site: the server did not start")


def server_times(port: int, path: str, count: int) -> dict:
    # Every worker's threads have opened their database connections and read the page once.
    for _ in range(WARM_UP):
        http_request(port, "GET", path)
    db_ms, app_ms = [], []
    for _ in range(count):
        reply = http_request(port, "GET", path)
        assert reply.status == 200, (path, reply.status)
        timing = dict(re.findall(r"(\w+);dur=([\d.]+)", reply.headers["Server-Timing"]))
        db_ms.append(float(timing["db"]))
        app_ms.append(float(timing["app"]))
    return {"db_median_ms": round(statistics.median(db_ms), 2),
            "db_p99_ms": round(percentile(db_ms, 0.99), 2),
            "app_median_ms": round(statistics.median(app_ms), 2),
            "app_p99_ms": round(percentile(app_ms, 0.99), 2), "requests": count}


WRK_SCRIPT = """
local paths = {"/scores/?period=day", "/scores/?period=week", "/scores/?period=month", "/scores/"}
local n = 0
request = function()
  n = n + 1
  return wrk.format("GET", paths[(n % #paths) + 1])
end
"""


def load(port: int, seconds: int, folder: Path) -> dict:
    script = folder / "pages.lua"
    script.write_text(WRK_SCRIPT)
    out = subprocess.run(["wrk", "-t", "2", "-c", "16", "-d", f"{seconds}s", "--latency", "-s",
                          str(script), f"http://127.0.0.1:{port}/"],
                         capture_output=True, text=True, check=True).stdout
    rate = float(re.search(r"Requests/sec:\s+([\d.]+)", out).group(1))
    errors = re.search(r"Non-2xx or 3xx responses: (\d+)", out)
    p99 = re.search(r"99%\s+([\d.]+)(\w+)", out)
    return {"pages_per_second": round(rate), "non_2xx": int(errors.group(1)) if errors else 0,
            "p99": f"{p99.group(1)} {p99.group(2)}" if p99 else None}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--registrations", type=int, default=1_000_000)
    parser.add_argument("--members", type=int, default=100_000)
    parser.add_argument("--requests", type=int, default=300, help="sequential requests a page")
    parser.add_argument("--seconds", type=int, default=10, help="seconds of each load run")
    args = parser.parse_args()
    if not shutil.which("wrk"):
        raise SystemExit("bench_site: wrk is missing: run scripts/install-deps.sh")
    folder = Path(tempfile.mkdtemp(prefix="plimo-bench-site-"))
    result = {"registrations": args.registrations, "members": args.members}
    with PrivateCluster(durable=True) as cluster:
        address = cluster.create_database("site")
        database = Database(address, pool_size=1)
        open_database(database)
        database.dispose()
        result["generate"] = generate(address, args.members, args.registrations)
        server, port = start_server(address, folder)
        try:
            times = {}
            for period in PERIODS:
                query = "" if period == "all" else f"?period={period}"
                times[f"page {period}"] = server_times(port, f"/scores/{query}", args.requests)
                times[f"api {period}"] = server_times(
                    port, f"/api/v1/standings?period={period}", args.requests)
            # A page deep in the all-time standings: its offset is read through in the index.
            deep = max(1, min(1000, args.members // 100))
            times[f"page all, page {deep}"] = server_times(port, f"/scores/?page={deep}",
                                                           args.requests)
            times["member page"] = server_times(port, "/members/player1", args.requests)
            times["home page"] = server_times(port, "/", args.requests)
            result["server_times"] = times
            result["load_without_cache"] = load(port, args.seconds, folder)
            (folder / "nginx").mkdir()
            nginx = PrivateNginx(folder / "nginx", port)
            try:
                result["load_with_micro_cache"] = load(nginx.port, args.seconds, folder)
            finally:
                nginx.stop()
        finally:
            server.send_signal(signal.SIGTERM)
            server.wait(timeout=60)
    shutil.rmtree(folder, ignore_errors=True)
    print(json.dumps(result))
    return 0


if __name__ == "__main__":
    sys.exit(main())
