"""A small competition made through the data layer itself (no HTTP, no password hashes):
members, registrations at chosen moments with or without a replay of a chosen team, verdicts in
a chosen order. The site's tests build their cases on it."""

import datetime
import itertools
import struct
from types import SimpleNamespace

from plimo_server import db
from plimo_server.replay_header import HEADER_SIZE, TEAMS

_digests = itertools.count(1)


def utc(text: str) -> datetime.datetime:
    return datetime.datetime.fromisoformat(text).replace(tzinfo=datetime.timezone.utc)


def replay_of(team: str) -> bytes:
    """A replay's header as the game writes it (100 frames, the team's audience), then one run."""
    head = struct.pack("<4sB8sIQIIB", b"PLRP", 1, b"\1" * 8, 100, 7, 0, 0, TEAMS.index(team))
    return head + bytes(HEADER_SIZE - len(head)) + bytes([0, 100])


BUILDS = {"windows": "plimo-i686", "linux": "plimo-linux-x86_64", "browser": "plimo-web"}


def add_members(database, names) -> dict:
    ids = {}
    for name in names:
        database.add_member(f"{name}@example.com", "not a hash")
        ids[name] = database.find_member(f"{name}@example.com").id
    return ids


def register(database, member_id, score, at, program=None, team=None, flags=0,
             game_time=60_000) -> int:
    """Stores a registration (pending with a replay of the team, else unverified); its id."""
    reg = SimpleNamespace(score=score, best_game_time=game_time, total_play_time=game_time,
                          computer_id="6B29FC40-CA47-1067-B31D-00DD010662DA", program_size=1,
                          program_crc32=2, system="test", clock_rate=1)
    digest = f"site-{next(_digests)}-{at.isoformat()}"
    assert database.record_registration(member_id, reg, BUILDS.get(program), flags, digest,
                                        replay=replay_of(team) if team else None, at=at)
    with database.engine.begin() as conn:
        return conn.exec_driver_sql("SELECT max(id) FROM registrations").scalar()


def verdicts(database, marks) -> None:
    """Writes the verdicts {registration id: "verified" | "rejected"} in the order given, as a
    verifier would: each replay leased from the queue, then settled."""
    for registration_id, mark in marks:
        while True:
            lease = database.lease_verification("test", 600)
            assert lease is not None, f"registration {registration_id} is not queued"
            if lease.registration_id == registration_id:
                break
        assert database.finish_verification(registration_id, "test", mark,
                                            None if mark == db.VERIFIED else "different score")
        # The others taken on the way are given back.
        with database.writing() as conn:
            conn.exec_driver_sql("UPDATE verification_queue SET leased_by = NULL, "
                                 "lease_expires_at = NULL")


SHOWCASE = ["harpoon.queen", "bubble_buster_with_a_long_name", "plimo", "ann", "bo",
            "ladder.larry", "moonlight", "cy", "night.owl", "dee", "ed", "fi"]


def showcase(database) -> None:
    """A competition to look at (the browser test's screenshots, Lighthouse): a dozen members'
    games of the last minutes on every program and team, every other one of the best seven
    verified, and a second, lower verified game of the leader."""
    ids = add_members(database, SHOWCASE)
    now = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)
    games = [register(database, ids[name], 12_000 - 900 * i, now - datetime.timedelta(minutes=i),
                      ("browser", "windows", "linux")[i % 3], ("gamer", "business")[i % 2],
                      game_time=200_000 + 37_000 * i)
             for i, name in enumerate(SHOWCASE)]
    games.append(register(database, ids[SHOWCASE[0]], 9_000, now, "browser", "gamer"))
    verdicts(database, [(g, db.VERIFIED) for g in games[:7:2] + games[-1:]])
