"""The all-time records: each verified, counted registration that beat every earlier one (by
registration order), overall and within its team. Ties keep the earlier holder.

Kept when a verdict lands: a newly verified score is a record when it beats every record
registered before it, and then takes the place of the later records it beats or ties (a game
registered earlier may be verified later). The window function of rebuild() is the definition
and fills the table for an upgrade; it also computes them again when a record's game stops
counting (a changed verdict, a banned holder, a hidden game) or games come back (the ban lifted,
the game shown): the history then reads as if the games that do not count had never been
played, and comes back as it was.
"""

from sqlalchemy import Text, cast, delete, exists, func, literal, select, text, union_all

from .bests import counted
from .replay_header import TEAMS
from .tables import records, registrations

OVERALL = "all"
# The key of PostgreSQL's advisory lock that verdicts take turns on to change the records.
LOCK_KEY = 0x706C7263


def _teams_of(team):
    return (OVERALL,) + ((team,) if team else ())


def consider(conn, registration_id: int, score: int, team) -> None:
    """A newly verified, counted registration, in the verdict's transaction."""
    if conn.dialect.name != "sqlite":
        conn.execute(text("SELECT pg_advisory_xact_lock(:key)"), {"key": LOCK_KEY})
    c = records.c
    for key in _teams_of(team):
        before = conn.execute(select(func.max(c.score)).where(
            (c.team == key) & (c.registration_id < registration_id))).scalar()
        if before is not None and score <= before:
            continue
        conn.execute(delete(records).where((c.team == key) & (c.registration_id > registration_id)
                                           & (c.score <= score)))
        conn.execute(records.insert().values(team=key, registration_id=registration_id,
                                             score=score))


def holds_any(conn, registration_ids) -> bool:
    """Whether one of these registrations is a record. Only then does its leaving the counted
    games (a rejection, a ban, a hidden game) change the records: a game that set none was no
    better than one before it, which stays."""
    return conn.execute(select(exists().where(records.c.registration_id.in_(registration_ids)))
                        ).scalar()


def rebuild(conn) -> None:
    """The records computed again from every verified, counted registration."""
    if conn.dialect.name != "sqlite":
        conn.execute(text("SELECT pg_advisory_xact_lock(:key)"), {"key": LOCK_KEY})
    r = registrations.c
    team = union_all(*[select(cast(literal(t), Text).label("team"))
                       for t in (OVERALL,) + TEAMS]).subquery()
    best_before = func.max(r.score).over(partition_by=team.c.team, order_by=r.id, rows=(None, -1))
    ranked = (select(team.c.team, r.id, r.score, best_before.label("before"))
              .select_from(registrations)
              .join(team, (team.c.team == OVERALL) | (team.c.team == r.team))
              .where(counted() & (r.verification == "verified"))
              .subquery())
    conn.execute(delete(records))
    conn.execute(records.insert().from_select(
        ["team", "registration_id", "score"],
        select(ranked.c.team, ranked.c.id, ranked.c.score)
        .where(ranked.c.before.is_(None) | (ranked.c.score > ranked.c.before))))
