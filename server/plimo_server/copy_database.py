"""Moves a competition from an SQLite file to another database (PostgreSQL as a rule):
server.sh --db postgresql://... --import-sqlite FILE.

The file is not changed: a snapshot of it is taken with SQLite's backup (consistent even while a
server writes to it), the snapshot is upgraded to the newest schema, and its rows are copied in
one transaction into the target, which must hold no competition yet. The settings come along,
so the session secret and with it the members' sessions survive the move.
"""

import sqlite3
import tempfile
from pathlib import Path

from sqlalchemy import delete, func, select, text
from sqlalchemy.exc import IntegrityError

from . import audit
from .db import Database, DatabaseError
from .tables import COPY_ORDER, audit_log, members, registrations, settings
from .upgrade import open_database

BATCH_ROWS = 500
# The tables whose ids come from a sequence in PostgreSQL.
SEQUENCED = (members, registrations, audit_log)


def _snapshot(source: Path, copy: Path) -> None:
    src = sqlite3.connect(f"file:{source}?mode=ro", uri=True)
    dst = sqlite3.connect(str(copy))
    try:
        src.backup(dst)
    except sqlite3.DatabaseError as e:
        raise DatabaseError(f"{source}: {e}") from None
    finally:
        dst.close()
        src.close()


def import_sqlite(source: Path, target: Database, actor: str = None) -> dict:
    """Copies every row; returns the number of rows per table. The operator's act (actor given)
    goes in the audit log, after the rows of the file's own."""
    if not source.is_file():
        raise DatabaseError(f"{source}: no such file")
    open_database(target)
    with tempfile.TemporaryDirectory(prefix="plimo-import-") as tmp:
        copy = Path(tmp) / "snapshot.sqlite3"
        _snapshot(source, copy)
        snapshot = Database(copy)
        try:
            open_database(snapshot)
            with snapshot.engine.connect() as src, target.writing() as dst:
                counts = _copy_rows(src, dst, target)
                if actor:
                    audit.record(dst, audit.IMPORT, f"the competition of {source}", "empty",
                                 ", ".join(f"{n} {name}" for name, n in counts.items()), None,
                                 actor)
        except IntegrityError as e:
            # PostgreSQL folds the case of letters beyond ASCII too, so two names SQLite kept
            # apart can be one name there.
            raise DatabaseError(f"{target.describe()} refused a row, nothing was imported: "
                                f"{e.orig}") from None
        finally:
            snapshot.dispose()
    return counts


def _copy_rows(src, dst, target: Database) -> dict:
    for table in COPY_ORDER:
        if table is not settings and dst.execute(select(func.count()).select_from(table)).scalar():
            raise DatabaseError(f"{target.describe()} holds a competition already "
                                f"(table {table.name} is not empty); import into an empty one")
    # The target made its own session secret when it was created; the source's replaces it.
    dst.execute(delete(settings))
    counts = {}
    for table in COPY_ORDER:
        rows = src.execute(select(table).order_by(*table.primary_key.columns))
        counts[table.name] = 0
        for part in rows.partitions(BATCH_ROWS):
            dst.execute(table.insert(), [dict(r._mapping) for r in part])
            counts[table.name] += len(part)
    if not target.is_sqlite:
        for table in SEQUENCED:
            dst.execute(text(
                f"SELECT setval(pg_get_serial_sequence('{table.name}', 'id'),"
                f" coalesce(max(id), 0) + 1, false) FROM {table.name}"))
    for table in COPY_ORDER:
        copied = dst.execute(select(func.count()).select_from(table)).scalar()
        if copied != counts[table.name]:
            raise DatabaseError(f"{table.name}: {counts[table.name]} rows read, {copied} written")
    return counts
