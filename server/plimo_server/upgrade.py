"""Brings a database to the newest schema revision before the server uses it: creates the
tables in an empty one, upgrades one of an older revision in place (a file of the first,
single-process server included), and refuses one of something else or of a newer server.

The whole upgrade is one transaction, so a failure leaves the database as it was; servers that
start at the same moment take turns (PostgreSQL advisory lock, SQLite write lock).
"""

import os
import secrets
import uuid
from pathlib import Path

from alembic import command
from alembic.config import Config
from alembic.runtime.migration import MigrationContext
from alembic.script import ScriptDirectory
from sqlalchemy import inspect, select, text

from .db import Database, DatabaseError, UNAVAILABLE_ERRORS
from .tables import settings

MIGRATIONS = Path(__file__).resolve().parent / "migrations"
FIRST_REVISION = "0001"
# Any fixed number: the key of the lock that upgrades on PostgreSQL take turns on.
UPGRADE_LOCK_KEY = 0x706C696D6F


def _alembic_config(conn) -> Config:
    cfg = Config()
    cfg.set_main_option("script_location", str(MIGRATIONS))
    cfg.attributes["connection"] = conn
    return cfg


def _create_file(path: Path) -> None:
    # The file holds password hashes and the session secret: readable by its owner only.
    if not path.parent.exists():
        path.parent.mkdir(parents=True, mode=0o700)
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
    os.close(fd)


def _owner_only(path: Path) -> None:
    # Also a file made before, by hand or by an older server: it may have been left readable
    # to all. SQLite's journal files take the file's mode when made; older ones are fixed too.
    for name in (path, Path(f"{path}-wal"), Path(f"{path}-shm"), Path(f"{path}-journal")):
        try:
            if name.stat().st_mode & 0o077:
                os.chmod(name, 0o600)
        except FileNotFoundError:
            pass


def head_revision() -> str:
    return ScriptDirectory(str(MIGRATIONS)).get_current_head()


def open_database(database: Database) -> bool:
    """Upgrades the database to the newest revision and makes the session secret when it has
    none. Returns True when the tables were created."""
    if database.is_sqlite:
        if not database.where.exists():
            _create_file(database.where)
        _owner_only(database.where)
    try:
        with database.writing() as conn:
            created = _upgrade(database, conn)
    except UNAVAILABLE_ERRORS as e:
        raise DatabaseError(f"{database.describe()}: {getattr(e, 'orig', e)}") from None
    if database.is_sqlite:
        # Readers and the one writer then do not block each other; the mode stays with the file.
        raw = database.engine.raw_connection()
        try:
            raw.execute("PRAGMA journal_mode = WAL")
        finally:
            raw.close()
    return created


def _upgrade(database: Database, conn) -> bool:
    if not database.is_sqlite:
        conn.execute(text("SELECT pg_advisory_xact_lock(:key)"), {"key": UPGRADE_LOCK_KEY})
    tables = set(inspect(conn).get_table_names())
    cfg = _alembic_config(conn)
    created = not tables
    if "alembic_version" in tables:
        current = MigrationContext.configure(conn).get_current_revision()
        if current is not None and current not in _known_revisions():
            raise DatabaseError(f"{database.describe()} has schema revision {current}, made by a "
                                f"newer server; this one knows up to {head_revision()}")
    elif "schema_version" in tables:
        version = conn.execute(text("SELECT max(version) FROM schema_version")).scalar()
        if version != 1:
            raise DatabaseError(f"{database.describe()} has schema version {version}; this "
                                "server upgrades version 1")
        command.stamp(cfg, FIRST_REVISION)
    elif tables:
        raise DatabaseError(f"{database.describe()} is a database of something else")
    command.upgrade(cfg, "head")
    # The secret that signs session cookies, and the competition's own id (its feed's id).
    made = {"session_secret": lambda: secrets.token_hex(32),
            "competition_id": lambda: str(uuid.uuid4())}
    for name, make in made.items():
        if conn.execute(select(settings.c.value).where(settings.c.name == name)).first() is None:
            conn.execute(settings.insert().values(name=name, value=make()))
    return created


def _known_revisions() -> set:
    return {s.revision for s in ScriptDirectory(str(MIGRATIONS)).walk_revisions()}
