#!/usr/bin/env bash
# Runs the competition server's tests with Debian's Python, twice: over SQLite (with the form
# fuzz properties), then over PostgreSQL in a private cluster the tests start under /tmp and
# remove again; the proxy tests run an nginx of their own in front of the server. Exits non-zero
# when one fails. PLIMO_FUZZ_EXAMPLES sets the length of the fuzz run;
# PLIMO_SERVER_DATABASES=sqlite (or postgresql) runs one of the two.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if ! /usr/bin/python3 -c 'import flask, waitress, pytest, hypothesis, sqlalchemy, alembic, psycopg2, gunicorn' 2>/dev/null \
   || [ ! -x /usr/lib/postgresql/15/bin/initdb ] || [ ! -x /usr/sbin/nginx ]; then
  echo "test-server.sh: python3-flask, python3-waitress, python3-pytest, python3-hypothesis," \
       "python3-sqlalchemy, python3-alembic, python3-psycopg2, gunicorn, postgresql-15 and nginx" \
       "are needed: run scripts/install-deps.sh as root" >&2
  exit 1
fi
for database in ${PLIMO_SERVER_DATABASES:-sqlite postgresql}; do
  echo "== server tests over $database"
  if [ "$database" = sqlite ]; then
    /usr/bin/python3 -m pytest -q -rs server/tests server/fuzz_form.py "$@"
  else
    /usr/bin/python3 -m pytest -q -rs server/tests --database "$database" "$@"
  fi
done
