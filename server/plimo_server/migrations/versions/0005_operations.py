"""Running the competition: members banned and registrations hidden by the operator (flags, with
their reasons; nothing is deleted), the build identity of the runner that made each verdict, and
the audit log of the operator's acts and of the verdicts re-verification changed. Then each
member's bests and the records are computed from what is there, by the newest rule of what counts
(a database from before the site gets them here for the first time)."""

import datetime

import sqlalchemy as sa
from alembic import op

from plimo_server import bests, records

revision = "0005"
down_revision = "0004"

ROW_ID = sa.BigInteger().with_variant(sa.Integer(), "sqlite")


def upgrade():
    op.add_column("members", sa.Column("banned_at", sa.Text))
    op.add_column("members", sa.Column("ban_reason", sa.Text))
    op.add_column("registrations", sa.Column("hidden_at", sa.Text))
    op.add_column("registrations", sa.Column("hidden_reason", sa.Text))
    op.add_column("registrations", sa.Column("verifier_build", sa.Text))
    op.create_table(
        "audit_log",
        sa.Column("id", ROW_ID, primary_key=True),
        sa.Column("at", sa.Text, nullable=False),
        sa.Column("act", sa.Text, nullable=False),
        sa.Column("subject", sa.Text, nullable=False),
        sa.Column("old", sa.Text),
        sa.Column("new", sa.Text),
        sa.Column("reason", sa.Text),
        sa.Column("actor", sa.Text, nullable=False))
    conn = op.get_bind()
    bests.rebuild(conn, datetime.datetime.now(datetime.timezone.utc))
    records.rebuild(conn)


def downgrade():
    raise NotImplementedError("restore the backup made before the upgrade instead")
