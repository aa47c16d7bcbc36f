"""The SQLite database: creation from schema.sql, connections, and every query the server makes.

Each request opens its own connection in autocommit mode; writes are single statements, so
with WAL and a busy timeout concurrent registrations wait for each other instead of failing.
"""

import datetime
import os
import secrets
import sqlite3
from pathlib import Path

SCHEMA_VERSION = 1
SCHEMA_FILE = Path(__file__).resolve().parent.parent / "schema.sql"
BUSY_TIMEOUT_SECONDS = 30

FLAG_TAMPERED = 1
FLAG_UNKNOWN_BUILD = 2


class DatabaseError(RuntimeError):
    pass


def default_path() -> Path:
    base = os.environ.get("XDG_DATA_HOME") or os.path.join(os.path.expanduser("~"), ".local", "share")
    return Path(base) / "plimo" / "scores.sqlite3"


def now() -> str:
    return datetime.datetime.now(datetime.timezone.utc).isoformat(timespec="seconds")


def connect(path) -> sqlite3.Connection:
    conn = sqlite3.connect(str(path), timeout=BUSY_TIMEOUT_SECONDS, isolation_level=None)
    conn.row_factory = sqlite3.Row
    conn.execute("PRAGMA foreign_keys = ON")
    return conn


def _create_file(path: Path) -> None:
    # The file holds password hashes and the session secret: readable by its owner only.
    if not path.parent.exists():
        path.parent.mkdir(parents=True, mode=0o700)
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
    os.close(fd)


def open_database(path) -> bool:
    """Creates the database when it does not exist and checks its schema version.

    Returns True when it was created."""
    path = Path(path)
    created = not path.exists()
    if created:
        _create_file(path)
    conn = connect(path)
    try:
        conn.execute("PRAGMA journal_mode = WAL")
        has_schema = conn.execute(
            "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'schema_version'").fetchone()
        if not has_schema:
            if conn.execute("SELECT count(*) FROM sqlite_master").fetchone()[0]:
                raise DatabaseError(f"{path} is a database of something else")
            conn.executescript("BEGIN;" + SCHEMA_FILE.read_text(encoding="utf-8") + "COMMIT;")
        version = conn.execute("SELECT max(version) FROM schema_version").fetchone()[0]
        if version != SCHEMA_VERSION:
            raise DatabaseError(f"{path} has schema version {version}; this server knows {SCHEMA_VERSION}")
        conn.execute("INSERT OR IGNORE INTO settings (name, value) VALUES ('session_secret', ?)",
                     (secrets.token_hex(32),))
    except sqlite3.DatabaseError as e:
        raise DatabaseError(f"{path}: {e}") from None
    finally:
        conn.close()
    return created


def session_secret(conn) -> str:
    return conn.execute("SELECT value FROM settings WHERE name = 'session_secret'").fetchone()[0]


def add_member(conn, user_name: str, password_hash: str) -> bool:
    """False when a member of that name exists already."""
    try:
        conn.execute("INSERT INTO members (user_name, password_hash, created_at) VALUES (?, ?, ?)",
                     (user_name, password_hash, now()))
    except sqlite3.IntegrityError:
        return False
    return True


def find_member(conn, user_name: str):
    return conn.execute("SELECT id, user_name, password_hash FROM members WHERE user_name = ?",
                        (user_name,)).fetchone()


def member_by_id(conn, member_id: int):
    return conn.execute("SELECT id, user_name FROM members WHERE id = ?", (member_id,)).fetchone()


def record_registration(conn, member_id: int, reg, build_name, flags: int, digest: str) -> bool:
    """False when the same request was recorded before."""
    cur = conn.execute(
        "INSERT INTO registrations (member_id, score, best_game_time, total_play_time, computer_id,"
        " build, program_size, program_crc32, system, clock_rate, received_at, flags, request_digest)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
        " ON CONFLICT (request_digest) DO NOTHING",
        (member_id, reg.score, reg.best_game_time, reg.total_play_time, reg.computer_id,
         build_name, reg.program_size, reg.program_crc32, reg.system, reg.clock_rate, now(),
         flags, digest))
    return cur.rowcount == 1


def member_registrations(conn, member_id: int, limit: int = 100):
    return conn.execute(
        "SELECT score, best_game_time, total_play_time, build, received_at, flags"
        " FROM registrations WHERE member_id = ? ORDER BY id DESC LIMIT ?",
        (member_id, limit)).fetchall()


def top_scores(conn, limit: int = 20):
    """Each member's best counted score, best first; on a tie the earlier registration leads."""
    return conn.execute(
        "SELECT user_name, score, best_game_time, received_at FROM ("
        "  SELECT r.id, m.user_name, r.score, r.best_game_time, r.received_at,"
        "    row_number() OVER (PARTITION BY r.member_id ORDER BY r.score DESC, r.id) AS place"
        "  FROM registrations r JOIN members m ON m.id = r.member_id WHERE r.flags = 0)"
        " WHERE place = 1 ORDER BY score DESC, id LIMIT ?",
        (limit,)).fetchall()


def record_send_game(conn, computer_id: str, game_id: str, sender: str, recipient: str) -> None:
    conn.execute(
        "INSERT INTO send_game_requests (computer_id, game_id, sender, recipient, received_at)"
        " VALUES (?, ?, ?, ?, ?)", (computer_id, game_id, sender, recipient, now()))
