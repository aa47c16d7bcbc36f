"""The tables as the queries see them, at the newest schema revision. They are not created from
here: the revisions under migrations/versions/ make and change the tables of both databases.

Times are UTC ISO 8601 text made by the server (as the first schema had them), so they compare
and sort alike in SQLite and PostgreSQL and copy between them unchanged.
"""

from sqlalchemy import (BigInteger, Column, ForeignKey, Integer, LargeBinary, MetaData,
                        SmallInteger, Table, Text)

# BIGINT does not make the rowid alias in SQLite; there INTEGER is 64 bits anyway.
ROW_ID = BigInteger().with_variant(Integer(), "sqlite")

metadata = MetaData()

# Values the server makes for itself, such as the secret that signs session cookies: kept in the
# database so every worker process and machine signs alike and sessions survive a restart.
settings = Table(
    "settings", metadata,
    Column("name", Text, primary_key=True),
    Column("value", Text, nullable=False),
)

# user_name is unique without regard to case (the index is on lower(user_name)). A session
# holds the session_generation of its login and ends when the number changes. public_name is
# what the site shows of the member (their address before the "@", made unique), likewise unique
# without regard to case. A banned member (banned_at set, by the operator, moderation.py) is
# shown nowhere and nothing of theirs counts until the ban is lifted.
members = Table(
    "members", metadata,
    Column("id", Integer, primary_key=True),
    Column("user_name", Text, nullable=False),
    Column("password_hash", Text, nullable=False),
    Column("created_at", Text, nullable=False),
    Column("session_generation", Integer, nullable=False, server_default="0"),
    Column("public_name", Text),
    Column("banned_at", Text),
    Column("ban_reason", Text),
)

# One row per accepted registration; see db.py for flags and verification.
registrations = Table(
    "registrations", metadata,
    Column("id", ROW_ID, primary_key=True),
    Column("member_id", Integer, ForeignKey("members.id"), nullable=False),
    Column("score", Integer, nullable=False),
    Column("best_game_time", Integer, nullable=False),
    Column("total_play_time", Integer, nullable=False),
    Column("computer_id", Text, nullable=False),
    Column("build", Text),
    Column("program_size", BigInteger, nullable=False),   # unsigned 32-bit values
    Column("program_crc32", BigInteger, nullable=False),
    Column("system", Text, nullable=False),
    Column("clock_rate", Integer, nullable=False),
    Column("received_at", Text, nullable=False),
    Column("flags", Integer, nullable=False, server_default="0"),
    Column("request_digest", Text, nullable=False, unique=True),
    Column("verification", Text, nullable=False, server_default="unverified"),
    Column("verification_reason", Text),
    Column("verified_at", Text),
    Column("team", Text),      # the audience of the replay's header; None without a replay
    Column("program", Text),   # the accepted build's kind (builds.PROGRAMS); None when unknown
    # Hidden by the operator, or registered while its member was banned: shown nowhere, counted
    # nowhere, kept.
    Column("hidden_at", Text),
    Column("hidden_reason", Text),
    # The build identity of the runner whose verifier wrote the verdict; None for a verdict
    # the server gave itself (a replay field that was no replay) or one from before the stamp.
    Column("verifier_build", Text),
)

# The replay a registration carried, kept for good; apart from the registrations so the
# standings' queries never read the blobs.
replays = Table(
    "replays", metadata,
    Column("registration_id", ROW_ID, ForeignKey("registrations.id"), primary_key=True),
    Column("data", LargeBinary, nullable=False),
)

# Replays waiting for a verifier. A verifier leases a row until lease_expires_at; the row goes
# when the verdict is written, so a verifier that dies leaves its row to be leased again.
verification_queue = Table(
    "verification_queue", metadata,
    Column("registration_id", ROW_ID, ForeignKey("registrations.id"), primary_key=True),
    Column("queued_at", Text, nullable=False),
    Column("leased_by", Text),
    Column("lease_expires_at", Text),
    Column("attempts", Integer, nullable=False, server_default="0"),
)

# Failed logins by "name:<user name in lower case>" and by "address:<client address>": login
# attempts wait until blocked_until; a row whose last failure is old enough is forgotten.
login_failures = Table(
    "login_failures", metadata,
    Column("key", Text, primary_key=True),
    Column("failures", Integer, nullable=False),
    Column("last_failure_at", Text, nullable=False),
    Column("blocked_until", Text),
)

# Send-game requests per client address and UTC day (YYYY-MM-DD); earlier days are deleted.
send_game_counts = Table(
    "send_game_counts", metadata,
    Column("address", Text, primary_key=True),
    Column("day", Text, primary_key=True),
    Column("requests", Integer, nullable=False),
)

# Each member's best counted registration in each selection of the standings (bests.py): the
# scope names the period and the filters ("week:2024-05-06/gamer/any/verified"); unproven is 0
# for a verified score. The standings of a selection are its rows in (unproven, score
# descending, registration_id) order, read from an index in that order.
member_bests = Table(
    "member_bests", metadata,
    Column("scope", Text, primary_key=True),
    Column("member_id", Integer, ForeignKey("members.id"), primary_key=True),
    Column("registration_id", ROW_ID, ForeignKey("registrations.id"), nullable=False),
    Column("score", Integer, nullable=False),
    Column("unproven", SmallInteger, nullable=False),
)

# The all-time records (records.py): every verified, counted registration that beat every
# earlier one, overall (team "all") and within each team.
records = Table(
    "records", metadata,
    Column("team", Text, primary_key=True),
    Column("registration_id", ROW_ID, ForeignKey("registrations.id"), primary_key=True),
    Column("score", Integer, nullable=False),
)

# Every act of the operator's moderation and every verdict that re-verification changed
# (audit.py): when, what (the act), whom (a member or a registration), the old and the new state,
# the reason given, and who did it (the operator's account, or the verifier).
audit_log = Table(
    "audit_log", metadata,
    Column("id", ROW_ID, primary_key=True),
    Column("at", Text, nullable=False),
    Column("act", Text, nullable=False),
    Column("subject", Text, nullable=False),
    Column("old", Text),
    Column("new", Text),
    Column("reason", Text),
    Column("actor", Text, nullable=False),
)

# Tables in an order that keeps foreign keys satisfied while copying rows. The limits' counters
# stay behind: they are about the moment, not the competition.
COPY_ORDER = (settings, members, registrations, replays, verification_queue, member_bests,
              records, audit_log)
