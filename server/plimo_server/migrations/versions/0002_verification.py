"""Scores verified by replay: each registration's verification mark, the replays, and the queue
the verifier processes share. Alembic's own table now says the revision, so schema_version
goes; the server before this one refuses such a file instead of writing to it unawares."""

import sqlalchemy as sa
from alembic import op

revision = "0002"
down_revision = "0001"

ROW_ID = sa.BigInteger().with_variant(sa.Integer(), "sqlite")


def upgrade():
    op.drop_table("schema_version")
    if op.get_bind().dialect.name == "sqlite":
        # The name lookup compares lower(user_name) in both databases; SQLite needs an index on
        # that expression beside its case-blind column.
        op.create_index("members_by_name", "members", [sa.text("lower(user_name)")], unique=True)
    op.add_column("registrations", sa.Column("verification", sa.Text, nullable=False,
                                             server_default="unverified"))
    op.add_column("registrations", sa.Column("verification_reason", sa.Text))
    op.add_column("registrations", sa.Column("verified_at", sa.Text))
    op.create_table(
        "replays",
        sa.Column("registration_id", ROW_ID, sa.ForeignKey("registrations.id"), primary_key=True),
        sa.Column("data", sa.LargeBinary, nullable=False))
    op.create_table(
        "verification_queue",
        sa.Column("registration_id", ROW_ID, sa.ForeignKey("registrations.id"), primary_key=True),
        sa.Column("queued_at", sa.Text, nullable=False),
        sa.Column("leased_by", sa.Text),
        sa.Column("lease_expires_at", sa.Text),
        sa.Column("attempts", sa.Integer, nullable=False, server_default=sa.text("0")))


def downgrade():
    raise NotImplementedError("restore the backup made before the upgrade instead")
