"""What the public pages and the read API show, read from the data layer: the standings of a
selection a page at a time, a member's place, the home page's lists, a member's record, the
record history and a registration's public fields. Every query reads an index in the order it
shows (member_bests by scope, the records by team, a member's registrations by member), so a
page costs the same at a million registrations as at a hundred.

A banned member and a hidden registration are shown nowhere: the kept bests and records hold
nothing of theirs (bests.py, records.py), and the queries that read registrations or members
themselves leave them out (shown())."""

from dataclasses import dataclass

from sqlalchemy import exists, func, select

from . import bests, periods
from .records import OVERALL
from .tables import member_bests, members, records, registrations, replays

PAGE_ROWS = 50
VERIFIED = "verified"


@dataclass(frozen=True)
class Selection:
    """The filters of the standings; team and program None for any."""
    period: str = periods.ALL
    team: str = None
    program: str = None
    proof: str = "all"

    def scope(self, moment) -> str:
        return bests.scope(periods.key(self.period, moment), self.team, self.program, self.proof)


def _shown(query_rows):
    return [row._asdict() for row in query_rows]


def shown():
    """Registrations the site may show: not hidden, of a member not banned (members joined)."""
    return registrations.c.hidden_at.is_(None) & members.c.banned_at.is_(None)


def _registration_columns():
    r, m = registrations.c, members.c
    return (r.id, m.public_name, r.score, r.best_game_time, r.received_at, r.verification,
            r.verified_at, r.team, r.program)


def standings(database, selection: Selection, moment, page: int = 1, rows: int = PAGE_ROWS,
              counted: bool = True):
    """(rows of the page, each with its place; number of members in the selection, or None
    when not counted)."""
    b = member_bests.c
    scope = selection.scope(moment)
    with database.engine.begin() as conn:
        total = conn.execute(select(func.count()).select_from(member_bests)
                             .where(b.scope == scope)).scalar() if counted else None
        offset = (page - 1) * rows
        # The page's rows are found in the index alone; only they are joined, however deep the
        # page (a join before the offset would look up every row skipped).
        order = (b.unproven, b.score.desc(), b.registration_id)
        shown_rows = (select(b.registration_id, b.member_id, b.unproven, b.score)
                      .where(b.scope == scope).order_by(*order).offset(offset).limit(rows)
                      .subquery())
        p = shown_rows.c
        found = conn.execute(
            select(*_registration_columns())
            .select_from(shown_rows.join(registrations, registrations.c.id == p.registration_id)
                         .join(members, members.c.id == p.member_id))
            .order_by(p.unproven, p.score.desc(), p.registration_id)).all()
    shown = _shown(found)
    for place, row in enumerate(shown, offset + 1):
        row["place"] = place
    return shown, total


def _place(conn, scope: str, member_id: int):
    """The member's place in the scope, with their row there; None when they have none."""
    b = member_bests.c
    own = conn.execute(select(b.unproven, b.score, b.registration_id)
                       .where((b.scope == scope) & (b.member_id == member_id))).first()
    if own is None:
        return None
    # Three ranges of the scope's index, each read only as far as the rows ahead of the member.
    ahead = 0
    for before in (b.unproven < own.unproven,
                   (b.unproven == own.unproven) & (b.score > own.score),
                   (b.unproven == own.unproven) & (b.score == own.score)
                   & (b.registration_id < own.registration_id)):
        ahead += conn.execute(select(func.count()).select_from(member_bests)
                              .where((b.scope == scope) & before)).scalar()
    return ahead + 1, own


def place_of(database, selection: Selection, moment, member_id: int):
    """The member's place in the selection, or None."""
    with database.engine.begin() as conn:
        found = _place(conn, selection.scope(moment), member_id)
    return found[0] if found else None


def latest_verified(database, limit: int = 8):
    """The latest games proven by their replay, newest verdict first."""
    r = registrations.c
    with database.engine.begin() as conn:
        return _shown(conn.execute(
            select(*_registration_columns())
            .join_from(registrations, members, members.c.id == r.member_id)
            .where((r.verification == VERIFIED) & (r.flags == 0) & shown())
            .order_by(r.verified_at.desc(), r.id.desc()).limit(limit)).all())


def record_history(database, team: str = OVERALL, newest_first: bool = False, limit=None):
    """Every all-time record of the team (or overall), in the order they were set."""
    c = records.c
    order = c.registration_id.desc() if newest_first else c.registration_id
    with database.engine.begin() as conn:
        query = (select(*_registration_columns())
                 .select_from(records.join(registrations, registrations.c.id == c.registration_id)
                              .join(members, members.c.id == registrations.c.member_id))
                 .where(c.team == team).order_by(order))
        if limit:
            query = query.limit(limit)
        return _shown(conn.execute(query).all())


def current_records(database, teams):
    """The standing record of each of the teams (OVERALL among them), or None for one without."""
    return {team: next(iter(record_history(database, team, newest_first=True, limit=1)), None)
            for team in teams}


def find_member(database, public_name: str):
    m = members.c
    with database.engine.begin() as conn:
        return conn.execute(select(m.id, m.public_name)
                            .where((func.lower(m.public_name) == func.lower(public_name))
                                   & m.banned_at.is_(None))).first()


def public_name_of(database, member_id: int) -> str:
    m = members.c
    with database.engine.begin() as conn:
        return conn.execute(select(m.public_name).where(m.id == member_id)).scalar()


def member_record(database, member, moment) -> dict:
    """A member's public record: games counted and their time, their place and best in each
    period (every team and program, verified first), and each game that beat their own best."""
    r = registrations.c
    counted = bests.counted() & (r.member_id == member.id)
    with database.engine.begin() as conn:
        games, time_played = conn.execute(
            select(func.count(), func.coalesce(func.sum(r.best_game_time), 0))
            .where(counted)).one()
        places = {}
        for period in periods.PERIODS:
            found = _place(conn, Selection(period).scope(moment), member.id)
            places[period] = None if found is None else dict(
                place=found[0], score=found[1].score, registration=found[1].registration_id,
                verified=not found[1].unproven)
        best_before = func.max(r.score).over(order_by=r.id, rows=(None, -1))
        history = select(r.id, r.score, r.best_game_time, r.received_at, r.verification,
                         best_before.label("before")).where(counted).subquery()
        personal_bests = _shown(conn.execute(
            select(history.c.id, history.c.score, history.c.best_game_time,
                   history.c.received_at, history.c.verification)
            .where(history.c.before.is_(None) | (history.c.score > history.c.before))
            .order_by(history.c.id.desc())).all())
    return dict(name=member.public_name, games=games, time_played=int(time_played),
                places=places, personal_bests=personal_bests)


def public_registration(database, registration_id: int):
    """A registration as anyone may see it, or None."""
    r = registrations.c
    with database.engine.begin() as conn:
        row = conn.execute(
            select(*_registration_columns(), (r.flags == 0).label("counted_build"),
                   exists().where(replays.c.registration_id == r.id).label("has_replay"))
            .join_from(registrations, members, members.c.id == r.member_id)
            .where((r.id == registration_id) & shown())).first()
    return None if row is None else row._asdict()
