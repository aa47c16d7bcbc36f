"""Backups that are known to restore (server.sh --backup FILE, --restore FILE).

A backup is taken while the server runs and is one moment of the competition: PostgreSQL's
through pg_dump --format=custom (one transaction's snapshot); SQLite's through SQLite's online
backup (a read transaction's snapshot, in one step, so writers carry on meanwhile), never a
copy of the live file. It is written beside FILE and renamed into place once whole and read back
(pg_restore --list, SQLite's quick_check), owner-only since it holds password hashes and the
session secret; a failed backup leaves an older FILE as it was.

A restore goes into an empty database only (made with createdb, or a missing SQLite file), in
one transaction, and is then checked where the server will look for it: the competition's schema
revision is there. (server.sh --restore then brings it to the newest revision, as the server's
start would.) A backup of one kind
of database restores into the same kind; --import-sqlite moves an SQLite competition to
PostgreSQL.
"""

import os
import sqlite3
import subprocess
import tempfile
from pathlib import Path

from sqlalchemy import inspect

from .db import Database, DatabaseError

PG_BIN = Path("/usr/lib/postgresql/15/bin")
PG_MAGIC = b"PGDMP"
SQLITE_MAGIC = b"SQLite format 3\0"


def _pg_tool(name: str) -> str:
    tool = PG_BIN / name
    return str(tool) if tool.exists() else name


def _libpq(database: Database):
    """The address for libpq's tools without its password, which goes in their environment
    instead of their command line (where every account could read it)."""
    url = database.engine.url
    env = dict(os.environ)
    if url.password is not None:
        env["PGPASSWORD"] = url.password
    address = url.set(drivername="postgresql", password=None)
    return address.render_as_string(hide_password=False), env


def _run(command, env=None, what=""):
    try:
        r = subprocess.run(command, capture_output=True, text=True, env=env, timeout=3600)
    except OSError as e:
        raise DatabaseError(f"{command[0]}: {e.strerror}") from None
    if r.returncode != 0:
        raise DatabaseError(f"{what or command[0]} failed: {r.stderr.strip()[-1000:]}")
    return r.stdout


def _kind_of(path: Path) -> str:
    with open(path, "rb") as f:
        head = f.read(len(SQLITE_MAGIC))
    if head.startswith(PG_MAGIC):
        return "postgresql"
    if head == SQLITE_MAGIC:
        return "sqlite"
    raise DatabaseError(f"{path} is neither a pg_dump archive nor an SQLite file")


def backup(database: Database, target: Path) -> str:
    """Writes the backup to target; returns what it holds, for the operator."""
    target = target.expanduser().absolute()
    fd, partial = tempfile.mkstemp(prefix=f".{target.name}.", dir=target.parent)
    os.close(fd)
    partial = Path(partial)
    try:
        if database.is_sqlite:
            _sqlite_copy(database.where, partial)
            found = _sqlite_check(partial)
        else:
            address, env = _libpq(database)
            _run([_pg_tool("pg_dump"), "--format=custom", "--file", str(partial),
                  "--dbname", address], env, "pg_dump")
            entries = _run([_pg_tool("pg_restore"), "--list", str(partial)], env,
                           "pg_restore --list")
            found = f"{sum(1 for line in entries.splitlines() if ' TABLE DATA ' in line)} tables"
        os.chmod(partial, 0o600)
        os.replace(partial, target)
    finally:
        partial.unlink(missing_ok=True)
    return found


def _sqlite_copy(source: Path, copy: Path) -> None:
    src = sqlite3.connect(f"file:{source}?mode=ro", uri=True)
    dst = sqlite3.connect(str(copy))
    try:
        src.backup(dst)  # all pages in one step: one read transaction, one moment
    except sqlite3.DatabaseError as e:
        raise DatabaseError(f"{source}: {e}") from None
    finally:
        dst.close()
        src.close()


def _sqlite_check(path: Path) -> str:
    conn = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        (verdict,) = conn.execute("PRAGMA quick_check").fetchone()
        (tables,) = conn.execute("SELECT count(*) FROM sqlite_master WHERE type = 'table'"
                                 ).fetchone()
    except sqlite3.DatabaseError as e:
        raise DatabaseError(f"{path}: {e}") from None
    finally:
        conn.close()
    if verdict != "ok":
        raise DatabaseError(f"{path}: the copy does not read back whole: {verdict}")
    return f"{tables} tables"


def _empty(database: Database) -> bool:
    if database.is_sqlite and not database.where.exists():
        return True
    with database.engine.connect() as conn:
        return not inspect(conn).get_table_names()


def restore(database: Database, source: Path) -> str:
    """Restores the backup into the empty database; returns its schema revision."""
    source = source.expanduser().absolute()
    if not source.is_file():
        raise DatabaseError(f"{source}: no such file")
    kind = _kind_of(source)
    if kind != ("sqlite" if database.is_sqlite else "postgresql"):
        raise DatabaseError(f"{source} is a backup of {kind}, and {database.describe()} is not; "
                            "--import-sqlite moves an SQLite competition to PostgreSQL")
    if not _empty(database):
        raise DatabaseError(f"{database.describe()} is not empty; restore into a new database")
    if database.is_sqlite:
        _sqlite_check(source)
        database.dispose()
        target = database.where
        target.parent.mkdir(parents=True, exist_ok=True, mode=0o700)
        # Owner-only before a byte is in it: it holds password hashes and the session secret.
        os.close(os.open(target, os.O_WRONLY | os.O_CREAT, 0o600))
        os.chmod(target, 0o600)
        _sqlite_copy(source, target)
    else:
        address, env = _libpq(database)
        # Owned by the account that restores, whoever owned the original.
        _run([_pg_tool("pg_restore"), "--no-owner", "--no-privileges", "--single-transaction",
              "--exit-on-error", "--dbname", address, str(source)], env, "pg_restore")
    with database.engine.connect() as conn:
        tables = inspect(conn).get_table_names()
        revision = (conn.exec_driver_sql("SELECT version_num FROM alembic_version").scalar()
                    if "alembic_version" in tables else None)
    if revision is None:
        raise DatabaseError(f"{source} was restored, but {database.describe()} shows no "
                            "competition: is it where the server looks (its search_path)?")
    return revision
