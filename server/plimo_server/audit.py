"""The audit log: one row for every act of the operator (a ban and its lifting, a registration
hidden and shown again, verdicts queued for re-verification, a member added, a password set, a
competition imported, backed up or restored) and for every verdict that re-verification changed.
Each row says when, what, whom, the old and the new state, the reason given, and who did it: the
operator's account (and the one that ran sudo), or the verifier by its name. Written in the
transaction of the act itself where the act is the server's own, so an act is never without its
row nor a row without its act (a backup and a restore, which PostgreSQL's own programs make, get
theirs once they are done); rows are never changed or deleted by the server.

Listed by server.sh --audit, oldest first, one tab-separated line each."""

import getpass
import os

from sqlalchemy import select

from .periods import utc_now
from .tables import audit_log

BAN, UNBAN, HIDE, SHOW, REVERIFY, VERDICT = "ban", "unban", "hide", "show", "reverify", "verdict"
ADD_MEMBER, SET_PASSWORD = "add-member", "set-password"
IMPORT, BACKUP, RESTORE = "import", "backup", "restore"
COLUMNS = ("at", "act", "subject", "old", "new", "reason", "actor")


def operator() -> str:
    """Who acts from the command line: the account, and the one behind sudo."""
    try:
        account = getpass.getuser()
    except (KeyError, OSError):
        account = f"uid {os.getuid()}"
    behind = os.environ.get("SUDO_USER")
    return f"{account} (sudo by {behind})" if behind and behind != account else account


def record(conn, act: str, subject: str, old, new, reason, actor: str) -> None:
    conn.execute(audit_log.insert().values(
        at=utc_now().isoformat(timespec="seconds"), act=act, subject=subject, old=old, new=new,
        reason=reason, actor=actor))


def note(database, act: str, subject: str, old, new, reason, actor: str) -> None:
    """A row in a transaction of its own, for an act that was not the server's transaction."""
    with database.writing() as conn:
        record(conn, act, subject, old, new, reason, actor)


def entries(database) -> list:
    """Every row, oldest first, as dicts of COLUMNS."""
    c = audit_log.c
    with database.engine.begin() as conn:
        rows = conn.execute(select(*(c[name] for name in COLUMNS)).order_by(c.id)).all()
    return [row._asdict() for row in rows]


def line(entry: dict) -> str:
    """A row as one line: its fields apart by tabs, none of them holding a tab or a line break."""
    return "\t".join(" ".join(str(entry[name]).split()) if entry[name] is not None else "-"
                     for name in COLUMNS)
