"""The replay verifiers' queue in the data layer: registrations with a replay are "pending" and
queued, verifiers lease them without taking one twice, a lease that runs out lets another
verifier take the replay again, and only the holder of a lease writes the verdict."""

import itertools
import threading
from types import SimpleNamespace

import pytest

from conftest import opened
from plimo_server import db
from plimo_server.upgrade import open_database

_digests = itertools.count(1)


def registration(score):
    return SimpleNamespace(score=score, best_game_time=1, total_play_time=2, computer_id="c",
                           program_size=3, program_crc32=4, system="s", clock_rate=5)


@pytest.fixture
def database(new_database):
    with opened(new_database()) as database:
        open_database(database)
        assert database.add_member("v@example.com", "scrypt$unused")
        yield database


def store(database, score, replay):
    member = database.find_member("v@example.com")
    return database.record_registration(member.id, registration(score), "win32", 0,
                                        f"digest{next(_digests)}", replay)


def marks(database):
    return [(r.score, r.verification, r.verification_reason)
            for r in reversed(database.member_registrations(database.find_member("v@example.com").id))]


def test_replay_is_queued_and_the_verdict_written_by_the_lease_holder(database):
    big = bytes(range(256)) * 1024  # 256 KiB, the largest replay the game sends
    assert store(database, 100, big)
    assert store(database, 200, b"\x01\x02")
    assert store(database, 300, None)
    assert marks(database) == [(100, "pending", None), (200, "pending", None),
                               (300, "unverified", None)]

    first = database.lease_verification("a", lease_seconds=60)
    second = database.lease_verification("b", lease_seconds=60)
    assert (first.replay, first.claimed_score, first.build, first.attempts) == (big, 100, "win32", 1)
    assert (second.replay, second.claimed_score) == (b"\x01\x02", 200)
    assert database.lease_verification("c", lease_seconds=60) is None

    assert database.finish_verification(first.registration_id, "a", db.VERIFIED)
    assert not database.finish_verification(second.registration_id, "a", db.REJECTED, "x")
    assert database.finish_verification(second.registration_id, "b", db.REJECTED, "different score")
    assert marks(database) == [(100, "verified", None), (200, "rejected", "different score"),
                               (300, "unverified", None)]
    assert database.lease_verification("c", lease_seconds=60) is None


def test_lease_of_a_dead_verifier_runs_out_and_the_replay_is_taken_again(database):
    assert store(database, 100, b"r")
    lost = database.lease_verification("dead", lease_seconds=-1)  # already run out
    again = database.lease_verification("alive", lease_seconds=60)
    assert again.registration_id == lost.registration_id and again.attempts == 2

    assert not database.finish_verification(lost.registration_id, "dead", db.VERIFIED)
    assert database.finish_verification(again.registration_id, "alive", db.VERIFIED)
    assert marks(database) == [(100, "verified", None)]


def test_repeated_request_queues_its_replay_once(database):
    member = database.find_member("v@example.com")
    assert database.record_registration(member.id, registration(1), None, 0, "same", b"r")
    assert not database.record_registration(member.id, registration(1), None, 0, "same", b"r")
    assert database.lease_verification("a", 60) is not None
    assert database.lease_verification("a", 60) is None


def test_verifiers_at_the_same_time_never_take_one_replay_twice(database):
    for score in range(40):
        assert store(database, score, b"r%d" % score)
    taken, errors = [], []

    def verifier(name):
        own = db.Database(database.where, pool_size=1)  # connections of its own, like a process
        try:
            while (lease := own.lease_verification(name, 60)) is not None:
                taken.append(lease.claimed_score)
                assert own.finish_verification(lease.registration_id, name, db.VERIFIED)
        except Exception as e:  # reported below; a thread's own exception would be lost
            errors.append(e)
        finally:
            own.dispose()

    threads = [threading.Thread(target=verifier, args=(f"v{i}",)) for i in range(6)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert errors == []
    assert sorted(taken) == list(range(40))
    assert {m[1] for m in marks(database)} == {"verified"}
