"""The restore drill, over both databases: a backup taken by server.sh --backup while
registrations are being written restores with server.sh --restore into a fresh database whose
standings, member pages, records and verdicts equal the original's at the backup's moment (a
database built with the same first registrations, the reference), and the server starts on it.
A restore refuses a database that is not empty."""

import datetime
import subprocess
import threading
import time

import pytest
from sqlalchemy import select

from conftest import SERVER_SH, TEST_KEY, LiveServer, opened, query
from plimo_server import ServerConfig, create_app, db
from plimo_server.backup import restore
from plimo_server.tables import member_bests, records, registrations, verification_queue
from plimo_server.upgrade import open_database
from site_data import add_members, register, verdicts

START = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0) - datetime.timedelta(
    hours=1)
MEMBERS = ["anna", "bo", "cy", "dee"]
PATHS = ["/", "/scores/", "/scores/?period=day&team=gamer", "/scores/?proof=verified",
         "/scores/records", "/api/v1/standings", "/api/v1/standings?period=week&program=linux",
         "/api/v1/records"] + [f"/members/{m}" for m in MEMBERS] + [
         f"/api/v1/members/{m}" for m in MEMBERS]


def competition(database) -> dict:
    """The competition before the writes: a few games, some verified, one rejected."""
    open_database(database)
    ids = add_members(database, MEMBERS)
    games = [register(database, ids[m], 500 + 100 * i, START + datetime.timedelta(seconds=i),
                      ("browser", "linux")[i % 2], ("gamer", "business")[i % 2])
             for i, m in enumerate(MEMBERS)]
    verdicts(database, [(games[0], db.VERIFIED), (games[1], db.REJECTED), (games[3], db.VERIFIED)])
    return ids


def write(database, ids, i) -> None:
    """The i-th registration written meanwhile: some with a replay (queued), some without."""
    register(database, ids[MEMBERS[i % 4]], 1000 + (i * 37) % 900,
             START + datetime.timedelta(minutes=1, seconds=i), ("windows", "linux")[i % 2],
             "gamer" if i % 3 == 0 else None)


def new_place(cluster, tmp_path, name):
    """A new, empty database of its own (pg_dump backs up whole databases)."""
    if cluster is None:
        return tmp_path / f"{name}.sqlite3"
    return cluster.create_database(name)


def server_sh(*args):
    return subprocess.run([str(SERVER_SH), *args], capture_output=True, text=True, timeout=120)


def answers(where, program) -> dict:
    app = create_app(ServerConfig(db=where, key=TEST_KEY, build_sources=[program[0]]))
    try:
        client = app.test_client()
        return {path: client.get(path).get_data(as_text=True) for path in PATHS}
    finally:
        app.extensions["plimo_db"].dispose()


def tables(where) -> dict:
    """The rows that make the competition (a registration's request digest is the test's own
    counter's, so it is left out)."""
    kept = [c for c in registrations.c if c.name != "request_digest"]
    with opened(where) as database, database.engine.begin() as conn:
        found = {t.name: sorted(conn.execute(select(t)).all())
                 for t in (member_bests, records, verification_queue)}
        found["registrations"] = sorted(conn.execute(select(*kept)).all())
    return found


def test_backup_while_writing_restores_the_moment_it_was_taken(cluster, tmp_path, program,
                                                               database_kind):
    original = new_place(cluster, tmp_path, f"original_{database_kind}")
    with opened(original) as database:
        ids = competition(database)
    written, stop = [], threading.Event()

    def writer():
        own = db.Database(original, pool_size=1)
        try:
            while not stop.is_set():
                write(own, ids, len(written))
                written.append(True)
                time.sleep(0.02)
        finally:
            own.dispose()

    thread = threading.Thread(target=writer)
    thread.start()
    try:
        while len(written) < 20:
            time.sleep(0.01)
        backup = tmp_path / "competition.backup"
        taken = server_sh("--db", str(original), "--backup", str(backup))
        while_taken = len(written)
        time.sleep(0.1)
    finally:
        stop.set()
        thread.join()
    assert taken.returncode == 0, taken.stderr
    assert backup.stat().st_mode & 0o077 == 0

    restored = new_place(cluster, tmp_path, f"restored_{database_kind}")
    done = server_sh("--db", str(restored), "--restore", str(backup))
    assert done.returncode == 0, done.stderr
    base = 4
    moment = query(restored, "SELECT count(*) FROM registrations")[0][0] - base
    # Taken while the writer wrote: some of its registrations are in, the later ones are not.
    assert 20 <= moment <= while_taken < len(written), (moment, while_taken, len(written))

    # The reference: the same competition and the same first registrations, with the original's
    # verdict times (the clock's, not the test's).
    reference = new_place(cluster, tmp_path, f"reference_{database_kind}")
    with opened(reference) as database:
        competition(database)
        for i in range(moment):
            write(database, ids, i)
        with database.writing() as conn:
            for rid, at in query(original, "SELECT id, verified_at FROM registrations WHERE "
                                           "verified_at IS NOT NULL"):
                conn.execute(registrations.update().where(registrations.c.id == rid)
                             .values(verified_at=at))
    assert tables(restored) == tables(reference)
    assert answers(restored, program) == answers(reference, program)

    with opened(restored) as database, pytest.raises(db.DatabaseError, match="is not empty"):
        restore(database, backup)
    # Both acts in the audit log, each of its own database.
    for where, act in ((original, "backup"), (restored, "restore")):
        assert query(where, "SELECT act FROM audit_log") == [(act,)]

    server = LiveServer(tmp_path, program[0], restored)
    try:
        assert server.get("/api/v1/records").text == answers(reference, program)["/api/v1/records"]
        assert server.get("/members/anna").status == 200
    finally:
        assert server.stop() == 0
