"""The first schema, as the single-process SQLite server made it (schema_version 1). Existing
files of that server are stamped with this revision, not run through it."""

import sqlalchemy as sa
from alembic import op

revision = "0001"
down_revision = None


def upgrade():
    sqlite = op.get_bind().dialect.name == "sqlite"
    op.create_table("schema_version", sa.Column("version", sa.Integer, nullable=False))
    op.execute("INSERT INTO schema_version (version) VALUES (1)")
    op.create_table(
        "settings",
        sa.Column("name", sa.Text, primary_key=True),
        sa.Column("value", sa.Text, nullable=False))
    op.create_table(
        "members",
        sa.Column("id", sa.Integer, primary_key=True),
        # SQLite compares the name without case by its column collation; PostgreSQL by the
        # unique index on lower(user_name) below.
        sa.Column("user_name", sa.Text(collation="NOCASE") if sqlite else sa.Text, nullable=False,
                  unique=sqlite),
        sa.Column("password_hash", sa.Text, nullable=False),
        sa.Column("created_at", sa.Text, nullable=False))
    if not sqlite:
        op.create_index("members_by_name", "members", [sa.text("lower(user_name)")], unique=True)
    op.create_table(
        "registrations",
        sa.Column("id", sa.BigInteger().with_variant(sa.Integer(), "sqlite"), primary_key=True),
        sa.Column("member_id", sa.Integer, sa.ForeignKey("members.id"), nullable=False),
        sa.Column("score", sa.Integer, nullable=False),
        sa.Column("best_game_time", sa.Integer, nullable=False),
        sa.Column("total_play_time", sa.Integer, nullable=False),
        sa.Column("computer_id", sa.Text, nullable=False),
        sa.Column("build", sa.Text),
        sa.Column("program_size", sa.BigInteger, nullable=False),
        sa.Column("program_crc32", sa.BigInteger, nullable=False),
        sa.Column("system", sa.Text, nullable=False),
        sa.Column("clock_rate", sa.Integer, nullable=False),
        sa.Column("received_at", sa.Text, nullable=False),
        sa.Column("flags", sa.Integer, nullable=False, server_default=sa.text("0")),
        sa.Column("request_digest", sa.Text, nullable=False, unique=True))
    op.create_index("registrations_by_member", "registrations", ["member_id"])
    op.create_index("registrations_counted", "registrations", ["flags", "score"])
    op.create_table(
        "send_game_requests",
        sa.Column("id", sa.BigInteger().with_variant(sa.Integer(), "sqlite"), primary_key=True),
        sa.Column("computer_id", sa.Text, nullable=False),
        sa.Column("game_id", sa.Text, nullable=False),
        sa.Column("sender", sa.Text, nullable=False),
        sa.Column("recipient", sa.Text, nullable=False),
        sa.Column("received_at", sa.Text, nullable=False))


def downgrade():
    raise NotImplementedError("the first schema has nothing before it")
