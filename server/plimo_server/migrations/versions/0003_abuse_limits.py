"""Limits that must hold across worker processes and machines: failed logins counted per user
name and per client address, send-game requests counted per address and day. Send-game requests
are no longer stored (nothing sends or reads them), so their table goes with what it held. A
member's session generation ends every session of the member when it changes (logout, a new
password)."""

import sqlalchemy as sa
from alembic import op

revision = "0003"
down_revision = "0002"


def upgrade():
    op.drop_table("send_game_requests")
    op.add_column("members", sa.Column("session_generation", sa.Integer, nullable=False,
                                       server_default=sa.text("0")))
    op.create_table(
        "login_failures",
        sa.Column("key", sa.Text, primary_key=True),  # "name:..." or "address:..."
        sa.Column("failures", sa.Integer, nullable=False),
        sa.Column("last_failure_at", sa.Text, nullable=False),
        sa.Column("blocked_until", sa.Text))
    op.create_index("login_failures_by_time", "login_failures", ["last_failure_at"])
    op.create_table(
        "send_game_counts",
        sa.Column("address", sa.Text, primary_key=True),
        sa.Column("day", sa.Text, primary_key=True),
        sa.Column("requests", sa.Integer, nullable=False))


def downgrade():
    raise NotImplementedError("restore the backup made before the upgrade instead")
