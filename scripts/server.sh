#!/usr/bin/env bash
# Starts our competition server (score registration and web pages) or a replay verifier, adds
# a member, or moves a competition from an SQLite file into another database:
#   scripts/server.sh [--host H] [--port N] [--db FILE|postgresql://...] [--workers N]
#                     [--threads N] [--builds DIR] [--version N] [--web DIR] [--api-limit N]
#                     [--downloads DIR]
# Once the browser program is built (scripts/build.sh web), the server also serves it at /play/
# (http://127.0.0.1:8080/play/ by default), from build/web or the folder --web names: the game
# in a browser, registering with the same server from the same address.
#   scripts/server.sh --db FILE|postgresql://... --add-member USER PASSWORD
#   scripts/server.sh --db postgresql://... --import-sqlite OLD.sqlite3
#   scripts/server.sh --verifier --db FILE|postgresql://... [--runner PATH] [--runner-cpu S]
#                     [--runner-memory MIB] [--runner-timeout S] [--retry-after S] [--poll S]
# Debian's own interpreter, since the python3-* packages it needs are installed for that one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
python=/usr/bin/python3
if [ ! -x "$python" ]; then
  echo "server.sh: $python is missing: run scripts/install-deps.sh as root" >&2
  exit 1
fi
exec "$python" "$root/server/main.py" "$@"
