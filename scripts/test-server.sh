#!/usr/bin/env bash
# Runs the competition server's tests (server/tests and the form fuzz properties) with Debian's
# Python; exits non-zero when one fails. PLIMO_FUZZ_EXAMPLES sets the length of the fuzz run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if ! /usr/bin/python3 -c 'import flask, waitress, pytest, hypothesis' 2>/dev/null; then
  echo "test-server.sh: python3-flask, python3-waitress, python3-pytest and python3-hypothesis are" \
       "needed: run scripts/install-deps.sh as root" >&2
  exit 1
fi
exec /usr/bin/python3 -m pytest -q server/tests server/fuzz_form.py "$@"
