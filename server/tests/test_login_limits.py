"""Password guessing against the real server: one member's password guessed 200 times is slowed,
then locked, while another member registers from elsewhere; many names guessed from one address
slow that address; the right password works again once the lock is over. A wait is answered
with an error status (429), never with 3. The server runs with short waits (first 0.02 s, lock
5 s) so the test sees all of it; the limits count in the database, so the PostgreSQL run's two
worker processes share them."""

import statistics
import threading
import time

import pytest

from conftest import TEST_KEY, LiveServer, add_member, opened, unique_name
from game_client import game_body
from plimo_server.passwords import hash_password

PATH = "/r0005.asp"
LOCK = 5


@pytest.fixture(scope="module")
def server(tmp_path_factory, program, new_database, database_kind):
    workers = 2 if database_kind == "postgresql" else None
    s = LiveServer(tmp_path_factory.mktemp("guarded"), program[0], new_database("guarded"), workers,
                   extra=["--login-delay", "0.02", "--login-lock", str(LOCK)])
    yield s
    assert s.stop() == 0


def code_of(reply) -> str:
    return reply.text.split("\r\n", 1)[0]


def test_guessing_one_member_is_slowed_then_locked(server, program):
    victim, other = unique_name("victim"), unique_name("other")
    add_member(server.db, victim, "right-pw")
    add_member(server.db, other, "other-pw")
    others, flooding = [], threading.Event()
    flooding.set()

    def other_member_plays():
        n = 0
        while flooding.is_set():
            n += 1
            others.append(code_of(server.post(PATH, game_body(
                TEST_KEY, other, "other-pw", n, program[1], total_play_time=n), source="127.0.0.2")))
            time.sleep(0.1)

    player = threading.Thread(target=other_member_plays)
    player.start()
    guesses = []
    started = time.monotonic()
    try:
        # 200 wrong passwords, paced over some 5 s: the waits up to the lock add up to 1.26 s.
        for i in range(200):
            time.sleep(max(0.0, started + i * 0.025 - time.monotonic()))
            reply = server.post(PATH, game_body(TEST_KEY, victim, f"guess{i}", 10, program[1]))
            guesses.append((code_of(reply), reply.status, reply.headers.get("Retry-After")))
    finally:
        flooding.clear()
        player.join()
    flood_seconds = time.monotonic() - started

    codes = [c for c, _, _ in guesses]
    assert set(codes) <= {"3", "429"}
    assert all(status == (429 if c == "429" else 200) for c, status, _ in guesses)
    checked = [i for i, c in enumerate(codes) if c == "3"]
    # Three free guesses, then waits between the next ones, then the lock at the tenth.
    assert checked[:3] == [0, 1, 2]
    assert 10 <= len(checked) <= 10 + int(flood_seconds // LOCK) + 1, codes
    assert any(c == "429" for c in codes[checked[3]:checked[9]])
    assert int(guesses[checked[9] + 1][2]) >= LOCK - 1
    assert others and set(others) == {"0"}

    # The right password meets the lock too, from any address: an error status, never 3.
    right = game_body(TEST_KEY, victim, "right-pw", 4321, program[1])
    locked = server.post(PATH, right, source="127.0.0.3")
    assert (locked.status, code_of(locked)) == (429, "429")
    time.sleep(int(locked.headers["Retry-After"]) + 0.5)
    assert code_of(server.post(PATH, right, source="127.0.0.3")) == "0"


def test_guessing_many_names_from_one_address_slows_the_address(server, program):
    codes = [code_of(server.post(PATH, game_body(TEST_KEY, unique_name("sprayed"), "pw", 1,
                                                program[1]), source="127.0.0.4"))
             for _ in range(25)]
    # Each name is new, so only the address's count can make them wait.
    assert codes[:10] == ["2"] * 10 and "429" in codes[10:]
    elsewhere = server.post(PATH, game_body(TEST_KEY, unique_name("sprayed"), "pw", 1, program[1]),
                            source="127.0.0.5")
    assert code_of(elsewhere) == "2"


def test_unknown_names_take_as_long_as_wrong_passwords(server, program):
    """Measured, with a loose bound only: before, an unknown name was answered 14 times faster.
    The benchmark report gives the figures."""
    known = [unique_name("timed") for _ in range(10)]
    with opened(server.db) as database:
        for user in known:  # the real cost, as members' hashes have it
            assert database.add_member(user, hash_password("right-pw"))
    times = {"known": [], "unknown": []}
    addresses = (f"127.0.1.{n}" for n in range(1, 255))
    for user in known:
        for kind, name in (("known", user), ("unknown", unique_name("nobody"))):
            body = game_body(TEST_KEY, name, "wrong-pw", 1, program[1])
            started = time.monotonic()
            # Each from an address of its own, so no wait of the limits comes into it.
            reply = server.post(PATH, body, source=next(addresses))
            times[kind].append(time.monotonic() - started)
            assert code_of(reply) == ("3" if kind == "known" else "2")
    known_median, unknown_median = (statistics.median(times[k]) for k in ("known", "unknown"))
    assert unknown_median > 0.5 * known_median, times
