"""Each member's best counted score in every selection of the standings, kept in member_bests so
a page of any period, team, program and proof is read from one index in its order.

A selection is a scope: "<period>/<team>/<program>/<proof>", the period being "all" or one that
periods.py names ("week:2024-05-06"), team and program "any" or one of theirs, proof "all" (the
best verified score, else the best still to be proven) or "verified". A counted registration
(not flagged, not rejected) belongs to every scope its time, team, program and mark fit.

Kept up to date in the transactions that change what counts: a registration is stored, a verdict
lands, the operator bans a member or hides a registration (moderation.py) or lifts that again.
A better registration replaces a member's row where it is better; a rejected or hidden one makes
the member's rows of its periods computed again from their registrations, with the window
function that defines the standings (rebuild), which also fills the table for an upgrade. A
banned member has no rows at all; lifting the ban computes theirs again.
"""

import datetime

from sqlalchemy import (Text, case, cast, delete, exists, func, literal, select, text, tuple_,
                        union_all)
from sqlalchemy.dialects import postgresql as pg_dialect
from sqlalchemy.dialects import sqlite as sqlite_dialect

from . import periods
from .builds import PROGRAMS
from .replay_header import TEAMS
from .tables import member_bests, members, registrations

ANY = "any"
PROOFS = ("all", "verified")
# Stale scopes (days, weeks and months gone by) removed with each stored registration, at most.
PRUNE_ROWS = 500

VERIFIED, REJECTED = "verified", "rejected"


def scope(period_key: str, team=None, program=None, proof: str = "all") -> str:
    return f"{period_key}/{team or ANY}/{program or ANY}/{proof}"


def scopes_of(received_at, team, program, verified: bool) -> list:
    """Every scope a counted registration of this time, team, program and mark belongs to."""
    found = []
    for period in periods.PERIODS:
        key = periods.key(period, received_at)
        for t in (ANY,) + ((team,) if team else ()):
            for g in (ANY,) + ((program,) if program else ()):
                for proof in PROOFS if verified else PROOFS[:1]:
                    found.append(scope(key, t, g, proof))
    return found


def scopes_of_periods(keys) -> list:
    """Every scope of these periods, whatever the filters."""
    return [scope(k, t, g, proof) for k in keys for t in (ANY,) + TEAMS
            for g in (ANY,) + PROGRAMS for proof in PROOFS]


def counted():
    """What counts in the standings and the records: a registration neither flagged, rejected nor
    hidden, of a member who is not banned."""
    r = registrations.c
    # An alias of its own, so a query that joins the members too still has them in its FROM.
    member = members.alias("counted_member")
    banned = exists().where((member.c.id == r.member_id) & member.c.banned_at.is_not(None))
    return (r.flags == 0) & (r.verification != REJECTED) & r.hidden_at.is_(None) & ~banned


def _insert(conn):
    return (sqlite_dialect if conn.dialect.name == "sqlite" else pg_dialect).insert(member_bests)


def add(conn, member_id: int, registration_id: int, score: int, received_at, team, program,
        verified: bool) -> None:
    """A counted registration (just stored, or just verified) takes the member's place in each of
    its scopes where it is better than what the member has there: verified before unproven, then
    the higher score, then the earlier registration."""
    unproven = 0 if verified else 1
    rows = [dict(scope=s, member_id=member_id, registration_id=registration_id, score=score,
                 unproven=unproven)
            for s in scopes_of(received_at, team, program, verified)]
    stmt = _insert(conn).values(rows)
    new, old = stmt.excluded, member_bests.c
    better = ((new.unproven < old.unproven)
              | ((new.unproven == old.unproven)
                 & ((new.score > old.score)
                    | ((new.score == old.score) & (new.registration_id < old.registration_id)))))
    conn.execute(stmt.on_conflict_do_update(
        index_elements=[old.scope, old.member_id],
        set_=dict(registration_id=new.registration_id, score=new.score, unproven=new.unproven),
        where=better))


def prune(conn, moment) -> None:
    """Removes a batch of rows of days, weeks and months before the moment's: the pages never
    read them again."""
    b = member_bests.c
    for period in (periods.DAY, periods.WEEK, periods.MONTH):
        stale = (select(b.scope, b.member_id)
                 .where((b.scope >= f"{period}:") & (b.scope < periods.key(period, moment)))
                 .limit(PRUNE_ROWS))
        conn.execute(delete(member_bests).where(tuple_(b.scope, b.member_id).in_(stale)))


def _constants(name: str, values) -> object:
    return union_all(*[select(cast(literal(v), Text).label(name)) for v in values]).subquery()


def ranked(moment, member_id=None):
    """Each member's registrations in each scope of the moment's periods, numbered from the
    member's best in that scope ("place" 1): the standings' definition."""
    r = registrations.c
    spans = []
    for period in periods.PERIODS:
        since, until = periods.bounds(period, moment)
        spans.append(select(cast(literal(periods.key(period, moment)), Text).label("key"),
                            cast(literal(since), Text).label("since"),
                            cast(literal(until), Text).label("until")))
    span = union_all(*spans).subquery()
    team = _constants("team", (ANY,) + TEAMS)
    program = _constants("program", (ANY,) + PROGRAMS)
    proof = _constants("proof", PROOFS)
    name = span.c.key + "/" + team.c.team + "/" + program.c.program + "/" + proof.c.proof
    unproven = case((r.verification == VERIFIED, 0), else_=1)
    where = counted()
    if member_id is not None:
        where &= r.member_id == member_id
    return (select(name.label("scope"), r.member_id, r.id.label("registration_id"), r.score,
                   unproven.label("unproven"),
                   func.row_number().over(partition_by=(name, r.member_id),
                                          order_by=(unproven, r.score.desc(), r.id))
                   .label("place"))
            .select_from(registrations)
            .join(span, (r.received_at >= span.c.since)
                  & (span.c.until.is_(None) | (r.received_at < span.c.until)))
            .join(team, (team.c.team == ANY) | (team.c.team == r.team))
            .join(program, (program.c.program == ANY) | (program.c.program == r.program))
            .join(proof, (proof.c.proof == "all") | (r.verification == VERIFIED))
            .where(where))


def rebuild(conn, moment, member_id=None) -> None:
    """Computes the rows of the moment's periods (and all time) again from the registrations,
    for one member or for everyone."""
    keys = [periods.key(p, moment) for p in periods.PERIODS]
    b = member_bests.c
    gone = delete(member_bests).where(b.scope.in_(scopes_of_periods(keys)))
    if member_id is not None:
        gone = gone.where(b.member_id == member_id)
    conn.execute(gone)
    best = ranked(moment, member_id).subquery()
    conn.execute(member_bests.insert().from_select(
        ["scope", "member_id", "registration_id", "score", "unproven"],
        select(best.c.scope, best.c.member_id, best.c.registration_id, best.c.score,
               best.c.unproven).where(best.c.place == 1)))


def forget_member(conn, member_id: int) -> None:
    """The member's rows in every scope go (a ban): none of theirs counts any more."""
    conn.execute(delete(member_bests).where(member_bests.c.member_id == member_id))


def lock_member(conn, member_id: int) -> None:
    """On PostgreSQL, changes to one member's rows take turns (a rebuild beside a new
    registration); SQLite's writing transactions take turns anyway."""
    if conn.dialect.name != "sqlite":
        conn.execute(text("SELECT pg_advisory_xact_lock(:space, :member)"),
                     {"space": LOCK_SPACE, "member": member_id})


# The first half of PostgreSQL's two-number advisory locks that stand for one member's rows.
LOCK_SPACE = 0x706C6D62
