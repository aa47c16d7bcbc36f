"""Faults while serving through Gunicorn: a worker process killed in the middle of the load, and
(in the PostgreSQL run) the database stopped and started again. Clients do what the game's
player does after "Try again": send the same registration again, which is stored only once."""

import http.client
import os
import signal
import threading
import time
from concurrent.futures import ThreadPoolExecutor

import pytest

from conftest import TEST_KEY, LiveServer, add_member, query, unique_name
from game_client import game_body
from private_cluster import PrivateCluster

REGISTERED = "0\r\n2\r\n"


def worker_pids(server, count=2) -> set:
    """The master's worker processes, once there are count of them (forking takes a moment)."""
    deadline = time.monotonic() + 30
    while len(pids := children(server)) != count:
        assert time.monotonic() < deadline, f"workers: {pids}"
        time.sleep(0.1)
    return pids


def children(server) -> set:
    pids = set()
    for task in os.listdir(f"/proc/{server.proc.pid}/task"):
        with open(f"/proc/{server.proc.pid}/task/{task}/children") as f:
            pids.update(int(p) for p in f.read().split())
    return pids


def register_until_answered(server, body, deadline) -> int:
    """Sends the registration until it is answered "registered"; returns the failed tries."""
    failures = 0
    while True:
        try:
            if server.post("/r0005.asp", body).text == REGISTERED:
                return failures
        except (OSError, http.client.HTTPException):
            pass
        failures += 1
        assert time.monotonic() < deadline, "the server did not come back"
        time.sleep(0.1)


@pytest.fixture
def gunicorn(tmp_path, program, new_database):
    server = LiveServer(tmp_path, program[0], new_database("faults"), workers=2)
    yield server
    assert server.stop() == 0


def test_killed_worker_is_replaced_and_no_registration_is_lost(gunicorn, program):
    user = unique_name("kill")
    add_member(gunicorn.db, user, "pw")
    bodies = [game_body(TEST_KEY, user, "pw", 1000 + i, program[1]) for i in range(300)]
    before = worker_pids(gunicorn)
    answered = []

    def killer():
        while len(answered) < 60:
            time.sleep(0.01)
        os.kill(min(before), signal.SIGKILL)

    threading.Thread(target=killer).start()
    deadline = time.monotonic() + 60
    with ThreadPoolExecutor(max_workers=16) as pool:
        for failures in pool.map(lambda b: register_until_answered(gunicorn, b, deadline), bodies):
            answered.append(failures)

    stored = query(gunicorn.db, "SELECT r.score FROM registrations r JOIN members m"
                                " ON m.id = r.member_id WHERE m.user_name = :u ORDER BY r.score", u=user)
    assert stored == [(1000 + i,) for i in range(300)]
    after = worker_pids(gunicorn)
    assert min(before) not in after


def test_database_away_answers_try_again_and_comes_back(database_kind, tmp_path, program):
    if database_kind != "postgresql":
        pytest.skip("the PostgreSQL run stops its database")
    with PrivateCluster() as cluster:
        server = LiveServer(tmp_path, program[0], cluster.create_database("away"), workers=2)
        try:
            user = unique_name("away")
            add_member(server.db, user, "pw")
            assert server.post("/r0005.asp", game_body(TEST_KEY, user, "pw", 1, program[1])).text == REGISTERED

            cluster.stop()
            refused = server.post("/r0005.asp", game_body(TEST_KEY, user, "pw", 2, program[1]))
            page = server.get("/user/default.asp")
            cluster.start()
            back = server.post("/r0005.asp", game_body(TEST_KEY, user, "pw", 3, program[1]))

            assert refused.status == 503 and refused.text.startswith("503\r\n0\r\n")
            assert page.status == 503 and "not reachable" in page.text
            assert back.text == REGISTERED
            assert query(server.db, "SELECT score FROM registrations ORDER BY score") == [(1,), (3,)]
        finally:
            assert server.stop() == 0
