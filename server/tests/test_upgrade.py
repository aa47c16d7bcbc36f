"""Databases of the first, single-process server: upgraded in place with everything kept, moved
into another database (PostgreSQL in the PostgreSQL run) with --import-sqlite, and databases
the server must not touch refused."""

import hashlib
import sqlite3
from pathlib import Path

import pytest
from sqlalchemy import inspect

from conftest import (CHEAP_COST, TEST_KEY, AppTarget, add_member, opened, query, top_users)
from game_client import game_body
from plimo_server import db
from plimo_server.passwords import hash_password
from plimo_server.upgrade import head_revision, open_database
from test_live_server import server_sh

OLD_SCHEMA = Path(__file__).with_name("schema_v1.sql")
OLD_SECRET = "0123456789abcdef" * 4
PASSWORD = "old-pw"

# Rows as the first server wrote them. The CRC-32 and size above 2**31 must survive a database
# whose INTEGER is 32 bits; the flags and the missing build must keep them out of the standings.
MEMBERS = [(1, "Anna@Example.com", "2024-03-01T10:00:00+00:00"),
           (2, "bo@example.com", "2024-03-02T11:00:00+00:00"),
           (5, "j\u00f6rg@example.com", "2024-03-03T12:00:00+00:00")]
REGISTRATIONS = [
    (1, 1, 5000, 61_000, 3_600_000, "6B29FC40-CA47-1067-B31D-00DD010662DA", "win32", 76_802,
     4_022_250_974, "CPU INTEL PENTIUM Ver 6.1 Build 7601", 1_234_567,
     "2024-03-04T09:00:00+00:00", 0, "d1"),
    (2, 2, 7000, 50_000, 1_000_000, "6B29FC40-CA47-1067-B31D-00DD010662DB", None, 3_000_000_000,
     2_147_483_648, "CPU UNKNOWN Ver 5.1 Build 2600", 99, "2024-03-04T09:01:00+00:00", 2, "d2"),
    (7, 5, -900, 1_000, 2_000, "6B29FC40-CA47-1067-B31D-00DD010662DC", "win64", 1, 0,
     "CPU INTEL 486 Ver 4.0 Build 0", 0, "2024-03-05T09:02:00+00:00", 1, "d3"),
    (8, 5, 6000, 70_000, 80_000, "6B29FC40-CA47-1067-B31D-00DD010662DC", "win64", 1, 0,
     "CPU INTEL 486 Ver 4.0 Build 0", 0, "2024-03-05T09:03:00+00:00", 0, "d4"),
]
SEND_GAME = [(3, "6B29FC40-CA47-1067-B31D-00DD010662DA", "25", "anna@example.com",
              "<friend>@example.com", "2024-03-06T08:00:00+00:00")]
OLD_COLUMNS = {
    "members": "id, user_name, created_at",
    "registrations": "id, member_id, score, best_game_time, total_play_time, computer_id, build,"
                     " program_size, program_crc32, system, clock_rate, received_at, flags,"
                     " request_digest",
    "send_game_requests": "id, computer_id, game_id, sender, recipient, received_at",
}


@pytest.fixture
def old_file(tmp_path) -> Path:
    """A database file as the first server left it: its schema, WAL mode, members, scores."""
    path = tmp_path / "old.sqlite3"
    conn = sqlite3.connect(path)
    conn.executescript(OLD_SCHEMA.read_text())
    conn.execute("PRAGMA journal_mode = WAL")
    conn.execute("INSERT INTO settings VALUES ('session_secret', ?)", (OLD_SECRET,))
    hashed = hash_password(PASSWORD, CHEAP_COST)
    conn.executemany("INSERT INTO members (id, user_name, created_at, password_hash)"
                     " VALUES (?, ?, ?, ?)", [m + (hashed,) for m in MEMBERS])
    conn.executemany(f"INSERT INTO registrations ({OLD_COLUMNS['registrations']})"
                     f" VALUES ({', '.join('?' * 14)})", REGISTRATIONS)
    conn.executemany(f"INSERT INTO send_game_requests ({OLD_COLUMNS['send_game_requests']})"
                     " VALUES (?, ?, ?, ?, ?, ?)", SEND_GAME)
    conn.commit()
    conn.close()
    return path


def assert_everything_kept(where):
    expected = {"members": MEMBERS, "registrations": REGISTRATIONS}
    for table, rows in expected.items():
        assert query(where, f"SELECT {OLD_COLUMNS[table]} FROM {table} ORDER BY id") == rows, table
    # Nothing used the send-game requests; they were the way to fill the database, so they go.
    with opened(where) as database:
        assert "send_game_requests" not in inspect(database.engine).get_table_names()
    assert query(where, "SELECT value FROM settings WHERE name = 'session_secret'") == [(OLD_SECRET,)]
    assert query(where, "SELECT DISTINCT verification FROM registrations") == [("unverified",)]
    assert query(where, "SELECT version_num FROM alembic_version") == [(head_revision(),)]
    assert top_users(where) == ["j\u00f6rg@example.com", "Anna@Example.com"]


def register_again(where, program, user="ANNA@example.com") -> str:
    """A registration and a new member through the upgraded database: the ids go on after the
    old ones and the old password still logs in, whatever the case of the name."""
    add_member(where, "new@example.com", "new-pw")
    target = AppTarget(where, program[0])
    try:
        return target.post("/r0005.asp", game_body(TEST_KEY, user, PASSWORD, 9000, program[1])).text
    finally:
        target.close()


def test_first_servers_file_is_upgraded_in_place(old_file, program):
    with opened(old_file) as database:
        assert open_database(database) is False
        assert open_database(database) is False  # the second time changes nothing
    assert_everything_kept(old_file)
    assert query(old_file, "SELECT name FROM sqlite_master WHERE name = 'schema_version'") == []

    assert register_again(old_file, program) == "0\r\n1\r\n"
    assert query(old_file, "SELECT max(id) FROM members") == [(6,)]
    assert query(old_file, "SELECT member_id, score FROM registrations WHERE id > 8") == [(1, 9000)]


def test_import_moves_everything_and_leaves_the_file(old_file, new_database, program):
    before = hashlib.sha256(old_file.read_bytes()).hexdigest()
    target = new_database("imported")

    r = server_sh("--db", str(target), "--import-sqlite", str(old_file))

    assert r.returncode == 0, r.stderr
    assert "3 members, 4 registrations" in r.stdout
    assert hashlib.sha256(old_file.read_bytes()).hexdigest() == before
    assert query(old_file, "SELECT count(*) FROM schema_version") == [(1,)]
    assert_everything_kept(target)
    assert register_again(target, program) == "0\r\n1\r\n"
    assert query(target, "SELECT max(id) FROM members") == [(6,)]

    again = server_sh("--db", str(target), "--import-sqlite", str(old_file))
    assert again.returncode == 1 and "holds a competition already" in again.stderr
    assert query(target, "SELECT count(*) FROM members") == [(4,)]


@pytest.mark.parametrize("case, sql, message", [pytest.param(*case, id=case[0]) for case in [
    ("something else", "CREATE TABLE photos (id INTEGER)", "a database of something else"),
    ("later first schema", "CREATE TABLE schema_version (version INTEGER);"
                           "INSERT INTO schema_version VALUES (2)", "schema version 2"),
    ("newer server", "CREATE TABLE alembic_version (version_num TEXT);"
                     "INSERT INTO alembic_version VALUES ('9999')", "made by a newer server"),
    # An upgrade that fails half-way is undone whole: the file stays of the first schema.
    ("upgrade fails", OLD_SCHEMA.read_text() + "CREATE TABLE replays (x INTEGER);",
     "table replays already exists"),
]])
def test_databases_it_must_not_touch_are_refused(tmp_path, case, sql, message):
    path = tmp_path / f"{case}.sqlite3"
    conn = sqlite3.connect(path)
    conn.executescript(sql)
    conn.close()
    before = path.read_bytes()

    r = server_sh("--db", str(path), "--add-member", "x@example.com", "pw")

    assert r.returncode == 1 and message in r.stderr
    assert path.read_bytes() == before


def test_unreachable_or_foreign_addresses_are_refused(tmp_path):
    for address, message in [("mysql://u@localhost/x", "postgresql://"),
                             (f"postgresql://u@/x?host={tmp_path}", "No such file")]:
        r = server_sh("--db", address, "--add-member", "x@example.com", "pw")
        assert r.returncode == 1 and message in r.stderr, r.stderr
    r = server_sh("--db", f"postgresql://u:hidden-pw@/x?host={tmp_path}", "--add-member", "a", "b")
    assert r.returncode == 1 and "process list" in r.stderr and "hidden-pw" not in r.stderr


def test_import_refused_whole_when_the_target_refuses_a_row(old_file, new_database, database_kind):
    if database_kind != "postgresql":
        pytest.skip("SQLite compares only ASCII letters without case, so both names fit")
    conn = sqlite3.connect(old_file)
    conn.execute("INSERT INTO members (user_name, password_hash, created_at) VALUES"
                 " ('J\u00d6RG@example.com', 'x', '2024-03-07T00:00:00+00:00')")
    conn.commit()
    conn.close()
    target = new_database("refused")

    r = server_sh("--db", str(target), "--import-sqlite", str(old_file))

    assert r.returncode == 1 and "nothing was imported" in r.stderr, r.stderr
    assert query(target, "SELECT count(*) FROM members") == [(0,)]
