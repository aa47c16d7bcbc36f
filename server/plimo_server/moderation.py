"""The operator's moderation, from the command line (server.sh --ban, --unban,
--hide-registration, --show-registration): a member banned with a reason, a registration hidden
with a reason, and both lifted again. Flags, never deletions, so every act can be undone.

A banned member is shown on no board, page, API answer or feed (their member page answers 404),
and nothing of theirs counts; registrations they send meanwhile are kept, hidden, and stay hidden
when the ban is lifted (db.py). A hidden registration is likewise shown and counted nowhere.

The standings' kept rows and the records are derived from the registrations (bests.py,
records.py): an act computes again exactly what it changes, in its own transaction, so the pages
stay as cheap as ever. A ban removes the member's rows; lifting it computes them again, and the
records likewise, so a member comes back exactly as before. The record history is computed as
if the games that do not count had never been played: a banned holder's records go, and the
games they had kept from being records become records; all of it comes back with the lifted
ban. Each act writes its line of the audit log in the same transaction.
"""

from sqlalchemy import exists, func, select, update

from . import audit, bests, records
from .db import REJECTED, VERIFIED, now
from .periods import utc_now
from .tables import members, registrations

MAX_REASON = 500


class ModerationError(RuntimeError):
    pass


def reason_of(text) -> str:
    """A reason as the audit log keeps it: one line of some words; ModerationError otherwise."""
    words = " ".join(str(text or "").split())
    if not words or len(words) > MAX_REASON:
        raise ModerationError(f"give a reason of 1 to {MAX_REASON} characters")
    return words


def _member(conn, who: str):
    """The member by user name, else by public name (both without regard to case)."""
    m = members.c
    columns = (m.id, m.user_name, m.public_name, m.banned_at, m.ban_reason)
    for column in (m.user_name, m.public_name):
        found = conn.execute(select(*columns).where(func.lower(column) == func.lower(who))
                             .with_for_update()).first()
        if found is not None:
            return found
    raise ModerationError(f"{who!r} is no member's user name or public name")


def _registration(conn, registration_id: int):
    r = registrations.c
    found = conn.execute(
        select(r.id, r.member_id, r.received_at, r.flags, r.verification, r.hidden_at,
               r.hidden_reason, members.c.user_name, members.c.banned_at)
        .join_from(registrations, members, members.c.id == r.member_id)
        .where(r.id == registration_id).with_for_update()).first()
    if found is None:
        raise ModerationError(f"there is no registration {registration_id}")
    return found


def _name(member) -> str:
    return f"member {member.user_name} (public name {member.public_name})"


def _records_again(conn, member_id: int) -> None:
    """The records computed again, when the member has a verified game that could be one."""
    r = registrations.c
    if conn.execute(select(exists().where((r.member_id == member_id)
                                          & (r.verification == VERIFIED)))).scalar():
        records.rebuild(conn)


def ban(database, who: str, reason: str, actor: str) -> str:
    with database.writing() as conn:
        member = _member(conn, who)
        if member.banned_at:
            raise ModerationError(f"{_name(member)} is banned already, since "
                                  f"{member.banned_at}: {member.ban_reason}")
        bests.lock_member(conn, member.id)
        conn.execute(update(members).where(members.c.id == member.id)
                     .values(banned_at=now(), ban_reason=reason))
        bests.forget_member(conn, member.id)
        _records_again(conn, member.id)
        audit.record(conn, audit.BAN, _name(member), "not banned", "banned", reason, actor)
    return f"banned {_name(member)}"


def unban(database, who: str, reason, actor: str) -> str:
    with database.writing() as conn:
        member = _member(conn, who)
        if not member.banned_at:
            raise ModerationError(f"{_name(member)} is not banned")
        bests.lock_member(conn, member.id)
        conn.execute(update(members).where(members.c.id == member.id)
                     .values(banned_at=None, ban_reason=None))
        bests.rebuild(conn, utc_now(), member.id)
        _records_again(conn, member.id)
        audit.record(conn, audit.UNBAN, _name(member),
                     f"banned since {member.banned_at}: {member.ban_reason}", "not banned",
                     reason, actor)
    return f"lifted the ban of {_name(member)}"


def _counted_again(conn, reg) -> None:
    """The member's rows of the registration's periods, and the records when it was verified,
    computed again after the registration began or stopped counting."""
    if reg.flags != 0 or reg.verification == REJECTED or reg.banned_at:
        return
    bests.rebuild(conn, reg.received_at, reg.member_id)
    if reg.verification == VERIFIED:
        records.rebuild(conn)


def hide(database, registration_id: int, reason: str, actor: str) -> str:
    with database.writing() as conn:
        reg = _registration(conn, registration_id)
        subject = f"registration {registration_id} of {reg.user_name}"
        if reg.hidden_at:
            raise ModerationError(f"{subject} is hidden already, since {reg.hidden_at}: "
                                  f"{reg.hidden_reason}")
        bests.lock_member(conn, reg.member_id)
        conn.execute(update(registrations).where(registrations.c.id == registration_id)
                     .values(hidden_at=now(), hidden_reason=reason))
        _counted_again(conn, reg)
        audit.record(conn, audit.HIDE, subject, "shown", "hidden", reason, actor)
    return f"hid {subject}"


def show(database, registration_id: int, reason, actor: str) -> str:
    with database.writing() as conn:
        reg = _registration(conn, registration_id)
        subject = f"registration {registration_id} of {reg.user_name}"
        if not reg.hidden_at:
            raise ModerationError(f"{subject} is not hidden")
        bests.lock_member(conn, reg.member_id)
        conn.execute(update(registrations).where(registrations.c.id == registration_id)
                     .values(hidden_at=None, hidden_reason=None))
        _counted_again(conn, reg)
        audit.record(conn, audit.SHOW, subject, f"hidden since {reg.hidden_at}: "
                     f"{reg.hidden_reason}", "shown", reason, actor)
    return f"showed {subject}" + (" (its member is banned: it counts once the ban is lifted)"
                                  if reg.banned_at else "")
