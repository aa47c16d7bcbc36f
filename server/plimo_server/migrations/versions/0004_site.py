"""The competition's site: each member's public name (the address of their page), each
registration's team (the audience in its replay's header) and program (its accepted build's
kind), each member's bests in every selection of the standings (member_bests) and the all-time
records, with the indexes the public pages read them by. The rows already stored are filled in:
teams from the kept replays, names and programs from what is there. The bests and the records are
computed at the end of the upgrade (0005), by the rule of what counts that its columns decide."""

import sqlalchemy as sa
from alembic import op

from plimo_server import public_names
from plimo_server.builds import program_of
from plimo_server.replay_header import HEADER_SIZE, team_of

revision = "0004"
down_revision = "0003"

ROW_ID = sa.BigInteger().with_variant(sa.Integer(), "sqlite")
BATCH = 1000


def upgrade():
    conn = op.get_bind()
    sqlite = conn.dialect.name == "sqlite"
    op.add_column("members", sa.Column("public_name", sa.Text))
    op.add_column("registrations", sa.Column("team", sa.Text))
    op.add_column("registrations", sa.Column("program", sa.Text))
    _fill_public_names(conn)
    op.create_index("members_by_public_name", "members", [sa.text("lower(public_name)")],
                    unique=True)
    _fill_programs(conn)
    _fill_teams(conn)
    # The latest verified games, newest verdict first, without stepping over the others.
    proven = sa.text("verification = 'verified' AND flags = 0")
    op.create_index("registrations_verified_latest", "registrations",
                    [sa.text("verified_at DESC"), sa.text("id DESC")],
                    sqlite_where=proven, postgresql_where=proven)
    op.create_table(
        "member_bests",
        # Compared by byte, whatever the database's collation: stale periods are cut off by
        # ranges of scope names.
        sa.Column("scope", sa.Text if sqlite else sa.Text(collation="C"), primary_key=True),
        sa.Column("member_id", sa.Integer, sa.ForeignKey("members.id"), primary_key=True),
        sa.Column("registration_id", ROW_ID, sa.ForeignKey("registrations.id"), nullable=False),
        sa.Column("score", sa.Integer, nullable=False),
        sa.Column("unproven", sa.SmallInteger, nullable=False))
    op.create_index("member_bests_ranked", "member_bests",
                    ["scope", "unproven", sa.text("score DESC"), "registration_id"])
    op.create_table(
        "records",
        sa.Column("team", sa.Text, primary_key=True),
        sa.Column("registration_id", ROW_ID, sa.ForeignKey("registrations.id"), primary_key=True),
        sa.Column("score", sa.Integer, nullable=False))


def _fill_public_names(conn):
    members = sa.table("members", sa.column("id"), sa.column("user_name"),
                       sa.column("public_name"))
    for member_id, user_name in conn.execute(
            sa.select(members.c.id, members.c.user_name).order_by(members.c.id)).all():
        conn.execute(sa.update(members).where(members.c.id == member_id)
                     .values(public_name=public_names.allocate(conn, user_name)))


def _fill_programs(conn):
    regs = sa.table("registrations", sa.column("build"), sa.column("program"))
    for (build,) in conn.execute(sa.select(regs.c.build).distinct()).all():
        program = program_of(build)
        if program:
            conn.execute(sa.update(regs).where(regs.c.build == build).values(program=program))


def _fill_teams(conn):
    regs = sa.table("registrations", sa.column("id"), sa.column("team"))
    replays = sa.table("replays", sa.column("registration_id"), sa.column("data"))
    last = 0
    while True:
        part = conn.execute(
            sa.select(replays.c.registration_id, sa.func.substr(replays.c.data, 1, HEADER_SIZE))
            .where(replays.c.registration_id > last)
            .order_by(replays.c.registration_id).limit(BATCH)).all()
        if not part:
            return
        by_team = {}
        for registration_id, head in part:
            team = team_of(bytes(head))
            if team:
                by_team.setdefault(team, []).append(registration_id)
        for team, ids in by_team.items():
            conn.execute(sa.update(regs).where(regs.c.id.in_(ids)).values(team=team))
        last = part[-1][0]


def downgrade():
    raise NotImplementedError("restore the backup made before the upgrade instead")
