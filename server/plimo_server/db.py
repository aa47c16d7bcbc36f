"""The server's database, an SQLite file or a PostgreSQL database: connections, and every query
the server makes, written once with SQLAlchemy Core for both.

Each query runs in a transaction of its own and gives its connection back at once, so no
connection is held while a password hash is computed, and a connection the database dropped
(PostgreSQL restarted) is noticed by the pool and replaced. Nothing a request needs is kept in a
process's memory, so any number of worker processes on any number of machines can share one
PostgreSQL database.
"""

import datetime
import os
from dataclasses import dataclass
from pathlib import Path
from urllib.parse import quote

from sqlalchemy import case, create_engine, delete, event, func, select, update
from sqlalchemy.dialects import postgresql as pg_dialect
from sqlalchemy.dialects import sqlite as sqlite_dialect
from sqlalchemy.engine import make_url
from sqlalchemy.exc import (ArgumentError, IntegrityError, InterfaceError, OperationalError,
                            TimeoutError as PoolTimeout)

from . import audit, bests, records
from .builds import program_of
from .public_names import allocate as allocate_public_name
from .replay_header import team_of
from .tables import (login_failures, members, registrations, replays, send_game_counts, settings,
                     verification_queue)

BUSY_TIMEOUT_SECONDS = 30
CONNECT_TIMEOUT_SECONDS = 5

FLAG_TAMPERED = 1
FLAG_UNKNOWN_BUILD = 2

# A registration's verification mark. Without a replay a score is "unverified"; with one it is
# "pending" until a verifier writes "verified" or "rejected" (with the reason); with a replay
# field that cannot be a replay it is "rejected" at once.
UNVERIFIED, PENDING, VERIFIED, REJECTED = "unverified", "pending", "verified", "rejected"
# Why a registration of a banned member is hidden from the moment it arrives: nothing of theirs
# counts, and it stays so when the ban is lifted (the operator may show it).
REGISTERED_WHILE_BANNED = "registered while its member was banned"

POSTGRES_SCHEMES = {"postgresql": "postgresql+psycopg2", "postgres": "postgresql+psycopg2",
                    "postgresql+psycopg2": "postgresql+psycopg2"}


class DatabaseError(RuntimeError):
    pass


# What the server answers as "the database is away, try again": lost or refused connections,
# a locked SQLite file past its busy timeout, no free pooled connection in time.
UNAVAILABLE_ERRORS = (OperationalError, InterfaceError, PoolTimeout)


def default_path() -> Path:
    base = os.environ.get("XDG_DATA_HOME") or os.path.join(os.path.expanduser("~"), ".local", "share")
    return Path(base) / "plimo" / "scores.sqlite3"


def now(offset_seconds: float = 0) -> str:
    moment = datetime.datetime.now(datetime.timezone.utc) + datetime.timedelta(seconds=offset_seconds)
    return moment.isoformat(timespec="seconds")


def _moment() -> datetime.datetime:
    return datetime.datetime.now(datetime.timezone.utc)


def _precise(moment: datetime.datetime) -> str:
    """A time for the limits' tables, to the millisecond: their waits can be short."""
    return moment.isoformat(timespec="milliseconds")


def is_address(value) -> bool:
    return "://" in str(value)


def resolve(value):
    """What --db names: a PostgreSQL address (as SQLAlchemy's URL text) or an absolute file path."""
    text = str(value)
    if not is_address(text):
        return Path(text).expanduser().absolute()
    scheme, rest = text.split("://", 1)
    driver = POSTGRES_SCHEMES.get(scheme.lower())
    if driver is None:
        raise DatabaseError("--db takes an SQLite file path or a postgresql:// address")
    return f"{driver}://{rest}"


@dataclass(frozen=True)
class Lease:
    """A replay a verifier has taken from the queue, until expires_at. earlier is the verdict
    it had, (mark, reason), when it was queued again for re-verification; else None."""
    registration_id: int
    replay: bytes
    claimed_score: int
    build: str
    attempts: int
    expires_at: str
    earlier: tuple = None


def verdict_text(mark, reason) -> str:
    """A verdict as the audit log and the verifier's log show it."""
    return f"{mark}: {reason}" if reason else mark


class Database:
    def __init__(self, where, pool_size: int = 8):
        self.where = resolve(where)
        if isinstance(self.where, Path):
            self.engine = _sqlite_engine(self.where)
        else:
            try:
                url = make_url(self.where)
            except ArgumentError:
                raise DatabaseError("--db: not a valid postgresql:// address") from None
            self.engine = create_engine(
                url, future=True, pool_size=pool_size, max_overflow=pool_size, pool_timeout=10,
                pool_pre_ping=True,
                connect_args={"connect_timeout": CONNECT_TIMEOUT_SECONDS, "application_name": "plimo"})
        self.dialect = self.engine.dialect.name

    @property
    def is_sqlite(self) -> bool:
        return self.dialect == "sqlite"

    def describe(self) -> str:
        """The database for messages and logs: a password in the address is left out."""
        if self.is_sqlite:
            return str(self.where)
        url = self.engine.url
        user = f"{url.username}@" if url.username else ""
        port = f":{url.port}" if url.port else ""
        query = "&".join(f"{k}={quote(v, safe='/')}" for k, v in url.query.items())
        return f"postgresql://{user}{url.host or ''}{port}/{url.database or ''}" + (
            f"?{query}" if query else "")

    def dispose(self) -> None:
        self.engine.dispose()

    close = dispose

    def writing(self):
        """A transaction that writes from its first statement: on SQLite it takes the file's
        write lock at BEGIN, so reads made inside it stay valid until it commits."""
        conn = self.engine.connect()
        if self.is_sqlite:
            conn = conn.execution_options(sqlite_begin="BEGIN IMMEDIATE")
        return _Transaction(conn)

    def _insert(self, table):
        return (sqlite_dialect if self.is_sqlite else pg_dialect).insert(table)

    # -- settings

    def setting(self, name: str):
        with self.engine.begin() as conn:
            return conn.execute(select(settings.c.value).where(settings.c.name == name)).scalar()

    def session_secret(self) -> str:
        return self.setting("session_secret")

    # -- members

    def add_member(self, user_name: str, password_hash: str, actor: str = None) -> bool:
        """False when a member of that name exists already. The member's public name is the
        first free one (public_names.py); two members added at the same moment may want the same
        one, and the later tries again. An operator's act (actor given) goes in the audit log."""
        for _ in range(5):
            try:
                with self.writing() as conn:
                    if conn.execute(select(members.c.id).where(
                            func.lower(members.c.user_name) == func.lower(user_name))).first():
                        return False
                    public_name = allocate_public_name(conn, user_name)
                    conn.execute(members.insert().values(
                        user_name=user_name, password_hash=password_hash, created_at=now(),
                        public_name=public_name))
                    if actor:
                        audit.record(conn, audit.ADD_MEMBER, f"member {user_name} (public name "
                                     f"{public_name})", "no member", "member", None, actor)
                return True
            except IntegrityError:
                continue
        return False

    def find_member(self, user_name: str):
        """The member of that name, whatever the case of its letters, or None."""
        with self.engine.begin() as conn:
            return conn.execute(
                select(members.c.id, members.c.user_name, members.c.password_hash,
                       members.c.session_generation, members.c.banned_at)
                .where(func.lower(members.c.user_name) == func.lower(user_name))).first()

    def member_by_id(self, member_id: int):
        with self.engine.begin() as conn:
            return conn.execute(select(members.c.id, members.c.user_name,
                                       members.c.session_generation, members.c.banned_at)
                                .where(members.c.id == member_id)).first()

    def set_password(self, user_name: str, password_hash: str, actor: str = None) -> bool:
        """A new password for the member of that name, which ends every session of theirs;
        False when there is no such member. An operator's act (actor given) goes in the audit
        log, without the password."""
        with self.engine.begin() as conn:
            changed = conn.execute(
                update(members).where(func.lower(members.c.user_name) == func.lower(user_name))
                .values(password_hash=password_hash,
                        session_generation=members.c.session_generation + 1)).rowcount == 1
            if changed and actor:
                audit.record(conn, audit.SET_PASSWORD, f"member {user_name}", "a password",
                             "a new password; every session ended", None, actor)
            return changed

    def end_sessions(self, member_id: int) -> None:
        """Every session of the member ends (logout)."""
        with self.engine.begin() as conn:
            conn.execute(update(members).where(members.c.id == member_id)
                         .values(session_generation=members.c.session_generation + 1))

    # -- the limits

    def begin_login_attempt(self, name_key: str, address_key: str, policy):
        """Counts a login attempt as a failure of its name, in advance, and sets the wait that
        brings; or, when the name or the address must still wait, counts nothing and returns
        the seconds left."""
        t = _moment()
        moment = _precise(t)
        f = login_failures.c
        with self.writing() as conn:
            conn.execute(delete(login_failures).where(
                (f.last_failure_at < _precise(t - datetime.timedelta(seconds=policy.forget_after)))
                & (f.blocked_until.is_(None) | (f.blocked_until < moment))))
            # The rows stay locked to the end, so an attempt on the same name at the same moment
            # waits for this count and then sees the wait it set.
            blocked = conn.execute(select(f.blocked_until).where(f.key.in_([name_key, address_key]))
                                   .with_for_update()).scalars().all()
            waits = [b for b in blocked if b is not None and b > moment]
            if waits:
                return max((datetime.datetime.fromisoformat(w) - t).total_seconds() for w in waits)
            self._count_failure(conn, name_key, policy.per_name, policy, t)
        return None

    def login_failed(self, address_key: str, policy) -> None:
        """A failed login counted against the client's address (counted after the fact, so
        players sharing an address may log in at the same moment)."""
        with self.writing() as conn:
            self._count_failure(conn, address_key, policy.per_address, policy, _moment())

    def login_succeeded(self, name_key: str) -> None:
        """The name starts afresh."""
        with self.writing() as conn:
            conn.execute(delete(login_failures).where(login_failures.c.key == name_key))

    def _count_failure(self, conn, key: str, rule, policy, t) -> None:
        f = login_failures.c
        moment = _precise(t)
        forget = _precise(t - datetime.timedelta(seconds=policy.forget_after))
        conn.execute(self._insert(login_failures).values(
            key=key, failures=1, last_failure_at=moment, blocked_until=None,
        ).on_conflict_do_update(index_elements=["key"], set_={
            "failures": case((f.last_failure_at < forget, 1), else_=f.failures + 1),
            "last_failure_at": moment,
        }))
        failures = conn.execute(select(f.failures).where(f.key == key)).scalar()
        wait = policy.wait_after(failures, rule)
        if wait:
            conn.execute(update(login_failures).where(f.key == key).values(
                blocked_until=_precise(t + datetime.timedelta(seconds=wait))))

    def count_send_game(self, address: str) -> int:
        """Counts a send-game request of the address today (UTC) and returns today's count."""
        day = _moment().date().isoformat()
        c = send_game_counts.c
        with self.writing() as conn:
            conn.execute(delete(send_game_counts).where(c.day < day))
            conn.execute(self._insert(send_game_counts).values(
                address=address, day=day, requests=1,
            ).on_conflict_do_update(index_elements=["address", "day"],
                                    set_={"requests": c.requests + 1}))
            return conn.execute(select(c.requests).where((c.address == address) & (c.day == day))).scalar()

    # -- registrations

    def record_registration(self, member_id: int, reg, build_name, flags: int, digest: str,
                            replay: bytes = None, rejected_reason: str = None, at=None) -> bool:
        """False when the same request was recorded before. A registration with a replay is
        stored "pending" and its replay queued for a verifier, in the same transaction; with a
        rejected_reason (its replay field was no replay) it is stored "rejected". A counted one
        takes its place in the member's bests; one of a banned member is stored hidden. `at` (a
        datetime) stands for the moment of receipt, for the benchmark's and the tests' made-up
        histories."""
        received_at = (at.astimezone(datetime.timezone.utc).isoformat(timespec="seconds")
                       if at is not None else now())
        if rejected_reason is not None:
            mark = dict(verification=REJECTED, verification_reason=rejected_reason,
                        verified_at=received_at)
        else:
            mark = dict(verification=PENDING if replay is not None else UNVERIFIED)
        team = team_of(replay) if replay is not None and rejected_reason is None else None
        program = program_of(build_name)
        with self.writing() as conn:
            # The member's lock first: a ban at this moment is then either seen here or made after.
            bests.lock_member(conn, member_id)
            banned = conn.execute(select(members.c.banned_at)
                                  .where(members.c.id == member_id)).scalar() is not None
            if banned:
                mark.update(hidden_at=received_at, hidden_reason=REGISTERED_WHILE_BANNED)
            result = conn.execute(self._insert(registrations).values(
                member_id=member_id, score=reg.score, best_game_time=reg.best_game_time,
                total_play_time=reg.total_play_time, computer_id=reg.computer_id,
                build=build_name, program_size=reg.program_size,
                program_crc32=reg.program_crc32, system=reg.system, clock_rate=reg.clock_rate,
                received_at=received_at, flags=flags, request_digest=digest, team=team,
                program=program, **mark,
            ).on_conflict_do_nothing(index_elements=["request_digest"]))
            if result.rowcount != 1:
                return False
            (registration_id,) = result.inserted_primary_key
            if replay is not None and rejected_reason is None:
                conn.execute(replays.insert().values(registration_id=registration_id, data=replay))
                conn.execute(verification_queue.insert().values(
                    registration_id=registration_id, queued_at=received_at))
            if flags == 0 and rejected_reason is None and not banned:
                bests.add(conn, member_id, registration_id, reg.score, received_at, team, program,
                          verified=False)
            bests.prune(conn, received_at)
        return True

    def member_registrations(self, member_id: int, limit: int = 100):
        r = registrations.c
        with self.engine.begin() as conn:
            return conn.execute(
                select(r.id, r.score, r.best_game_time, r.total_play_time, r.build, r.received_at,
                       r.flags, r.verification, r.verification_reason, r.hidden_at)
                .where(r.member_id == member_id).order_by(r.id.desc()).limit(limit)).all()

    def top_scores(self, limit: int = 20, only_verified: bool = False):
        """Each member's best counted score: the best verified one, else the best still to be
        proven (pending or unverified). Verified scores come first, then the others, each best
        first; on a tie the earlier registration leads. A rejected score is never counted."""
        r = registrations.c
        unproven = case((r.verification == VERIFIED, 0), else_=1).label("unproven")
        place = func.row_number().over(partition_by=r.member_id,
                                       order_by=(unproven, r.score.desc(), r.id)).label("place")
        counted = bests.counted()
        if only_verified:
            counted &= r.verification == VERIFIED
        best = (select(r.id, members.c.user_name, r.score, r.best_game_time, r.received_at,
                       r.verification, unproven, place)
                .join_from(registrations, members, members.c.id == r.member_id)
                .where(counted).subquery())
        with self.engine.begin() as conn:
            return conn.execute(
                select(best.c.id, best.c.user_name, best.c.score, best.c.best_game_time,
                       best.c.received_at, best.c.verification)
                .where(best.c.place == 1)
                .order_by(best.c.unproven, best.c.score.desc(), best.c.id)
                .limit(limit)).all()

    def replay(self, registration_id: int):
        """The replay kept with a registration, or None; also None while the registration is
        hidden or its member banned, since the site shows nothing of theirs."""
        r = registrations.c
        with self.engine.begin() as conn:
            return conn.execute(
                select(replays.c.data)
                .join_from(replays, registrations, r.id == replays.c.registration_id)
                .join(members, members.c.id == r.member_id)
                .where((replays.c.registration_id == registration_id) & r.hidden_at.is_(None)
                       & members.c.banned_at.is_(None))).scalar()

    # -- the verifiers' queue

    def lease_verification(self, verifier: str, lease_seconds: float):
        """Takes the oldest queued replay that no verifier holds (or whose lease ran out) for
        lease_seconds, or returns None. Verifiers on PostgreSQL skip the rows others are taking
        at this moment instead of waiting for them; on SQLite the write lock serialises them."""
        q = verification_queue.c
        moment = now()
        with self.writing() as conn:
            registration_id = conn.execute(
                select(q.registration_id)
                .where((q.lease_expires_at.is_(None)) | (q.lease_expires_at < moment))
                .order_by(q.registration_id).limit(1)
                .with_for_update(skip_locked=True)).scalar()
            if registration_id is None:
                return None
            expires = now(lease_seconds)
            conn.execute(update(verification_queue).where(q.registration_id == registration_id)
                         .values(leased_by=verifier, lease_expires_at=expires,
                                 attempts=q.attempts + 1))
            row = conn.execute(
                select(replays.c.data, registrations.c.score, registrations.c.build,
                       verification_queue.c.attempts, registrations.c.verification,
                       registrations.c.verification_reason)
                .join_from(verification_queue, registrations,
                           registrations.c.id == q.registration_id)
                .join(replays, replays.c.registration_id == q.registration_id)
                .where(q.registration_id == registration_id)).one()
        earlier = ((row.verification, row.verification_reason)
                   if row.verification in (VERIFIED, REJECTED) else None)
        return Lease(registration_id, row.data, row.score, row.build, row.attempts, expires,
                     earlier)

    def finish_verification(self, registration_id: int, verifier: str, mark: str,
                            reason: str = None, verifier_build: str = None) -> bool:
        """Writes the verdict, stamped with the build identity of the runner that made it, and
        takes the replay off the queue, if this verifier still holds its lease; False when the
        lease ran out and another verifier has it now. A counted score's verdict changes the
        member's bests (and a verified one may be a record) in the same transaction.

        A registration queued again for re-verification keeps its verified_at when the verdict
        stays the same (only the stamp changes); a verdict that changes is written with the
        audit log's entry, and what counted before is counted again."""
        if mark not in (VERIFIED, REJECTED):
            raise ValueError(f"not a verdict: {mark!r}")
        q = verification_queue.c
        r = registrations.c
        with self.writing() as conn:
            reg = conn.execute(
                select(r.member_id, r.score, r.received_at, r.team, r.program,
                       r.verification, r.verification_reason, r.verifier_build,
                       members.c.user_name,
                       # Neither flagged nor hidden, of a member not banned: its mark decides.
                       ((r.flags == 0) & r.hidden_at.is_(None)
                        & members.c.banned_at.is_(None)).label("shown"))
                .join_from(registrations, members, members.c.id == r.member_id)
                .where(r.id == registration_id)).first()
            if reg is not None:
                bests.lock_member(conn, reg.member_id)
            taken = conn.execute(delete(verification_queue).where(
                (q.registration_id == registration_id) & (q.leased_by == verifier)))
            if taken.rowcount != 1:
                return False
            if reg is None:
                return True
            earlier = reg.verification in (VERIFIED, REJECTED)
            if earlier and (reg.verification, reg.verification_reason) == (mark, reason):
                conn.execute(update(registrations).where(r.id == registration_id)
                             .values(verifier_build=verifier_build))
                return True
            conn.execute(update(registrations).where(r.id == registration_id)
                         .values(verification=mark, verification_reason=reason,
                                 verified_at=now(), verifier_build=verifier_build))
            if earlier:
                audit.record(conn, audit.VERDICT,
                             f"registration {registration_id} of {reg.user_name}",
                             verdict_text(reg.verification, reg.verification_reason),
                             verdict_text(mark, reason),
                             f"verified again by build {verifier_build or 'unknown'} (before: "
                             f"{reg.verifier_build or 'unknown'})", verifier)
            if not reg.shown:
                return True
            if mark == VERIFIED:
                bests.add(conn, reg.member_id, registration_id, reg.score, reg.received_at,
                          reg.team, reg.program, verified=True)
                records.consider(conn, registration_id, reg.score, reg.team)
            elif reg.verification != REJECTED:
                # It counted until now (unproven, or verified before): the member's rows of its
                # periods are computed again, and the records if it was one.
                bests.rebuild(conn, reg.received_at, reg.member_id)
                if records.holds_any(conn, [registration_id]):
                    records.rebuild(conn)
        return True

    def keep_verdict(self, registration_id: int, verifier: str) -> bool:
        """Takes a replay queued for re-verification off the queue with its earlier verdict
        unchanged (the runner could not judge it); False when the lease ran out."""
        q = verification_queue.c
        with self.writing() as conn:
            return conn.execute(delete(verification_queue).where(
                (q.registration_id == registration_id)
                & (q.leased_by == verifier))).rowcount == 1

    def postpone_verification(self, registration_id: int, verifier: str, seconds: float) -> bool:
        """After a run that gave no verdict: the replay may be taken again (by any verifier) in
        that many seconds; its attempts stay counted."""
        q = verification_queue.c
        with self.writing() as conn:
            return conn.execute(
                update(verification_queue)
                .where((q.registration_id == registration_id) & (q.leased_by == verifier))
                .values(lease_expires_at=now(seconds))).rowcount == 1

    def release_verification(self, registration_id: int, verifier: str) -> bool:
        """A verifier that stops gives its replay back at once, without counting the attempt."""
        q = verification_queue.c
        with self.writing() as conn:
            return conn.execute(
                update(verification_queue)
                .where((q.registration_id == registration_id) & (q.leased_by == verifier))
                .values(leased_by=None, lease_expires_at=None,
                        attempts=q.attempts - 1)).rowcount == 1


class _Transaction:
    """`with` block of one transaction on its own connection, committed at the end unless an
    exception leaves it."""

    def __init__(self, conn):
        self._conn = conn

    def __enter__(self):
        self._tx = self._conn.begin()
        return self._conn

    def __exit__(self, exc_type, _exc, _tb):
        try:
            if exc_type is None:
                self._tx.commit()
            else:
                self._tx.rollback()
        finally:
            self._conn.close()


def _sqlite_engine(path: Path):
    engine = create_engine(f"sqlite:///{path}", future=True,
                           connect_args={"timeout": BUSY_TIMEOUT_SECONDS})

    # The driver's own transaction handling never begins one before a SELECT or DDL; turning it
    # off and beginning here makes every transaction (and every schema upgrade) whole.
    @event.listens_for(engine, "connect")
    def _connect(dbapi_conn, _record):
        dbapi_conn.isolation_level = None
        dbapi_conn.execute("PRAGMA foreign_keys = ON")

    @event.listens_for(engine, "begin")
    def _begin(conn):
        conn.exec_driver_sql(conn.get_execution_options().get("sqlite_begin", "BEGIN"))

    return engine


def has_password(address: str) -> bool:
    try:
        return make_url(address).password is not None
    except ArgumentError:
        return False
