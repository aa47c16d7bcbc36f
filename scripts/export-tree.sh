#!/usr/bin/env bash
# Copies the source tree as it is now into DEST: the files git knows (tracked and new, deleted ones
# left out), nothing that git ignores, so no build folder comes along.
#   scripts/export-tree.sh DEST
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 1 ] || { echo "usage: scripts/export-tree.sh DEST" >&2; exit 2; }
mkdir -p "$1"
(cd "$root" && git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
  tar --null -T - -cf -) | tar -xf - -C "$1"
