"""Alembic's entry for our schema revisions. The server runs them itself (upgrade.py) on the
connection and transaction it opened, so there is no alembic.ini and no address in here."""

from alembic import context

context.configure(connection=context.config.attributes["connection"])
with context.begin_transaction():
    context.run_migrations()
