#!/usr/bin/env bash
# Starts our competition server (score registration and web pages, with one replay verifier
# beside it unless --verifiers says otherwise) or a replay verifier alone, or does one of the
# operator's acts (add a member, ban, hide, re-verify, back up, restore, ...) and exits:
#   scripts/server.sh [--host H] [--port N] [--db FILE|postgresql://...] [--workers N]
#                     [--threads N] [--builds DIR] [--version N] [--web DIR] [--api-limit N]
#                     [--downloads DIR] [--verifiers N] [the verifier's switches below]
# Once the browser program is built (scripts/build.sh web), the server also serves it at /play/
# (http://127.0.0.1:8080/play/ by default), from build/web or the folder --web names: the game
# in a browser, registering with the same server from the same address.
#   scripts/server.sh --db FILE|postgresql://... --add-member USER PASSWORD
#   scripts/server.sh --db postgresql://... --import-sqlite OLD.sqlite3
#   scripts/server.sh --verifier --db FILE|postgresql://... [--runner PATH] [--runner-cpu S]
#                     [--runner-memory MIB] [--runner-timeout S] [--retry-after S] [--poll S]
#                     [--runner-unfenced]
#   scripts/server.sh --db ... --ban USER REASON | --unban USER | --hide-registration ID REASON |
#                     --show-registration ID | --audit | --reverify [--runner PATH] |
#                     --backup FILE | --restore FILE
# Debian's own interpreter, since the python3-* packages it needs are installed for that one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
python=/usr/bin/python3
if [ ! -x "$python" ]; then
  echo "server.sh: $python is missing: run scripts/install-deps.sh as root" >&2
  exit 1
fi
exec "$python" "$root/server/main.py" "$@"
