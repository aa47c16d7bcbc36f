#!/usr/bin/env bash
# Copies the source tree as it is now into DEST: the files git knows (tracked and new, deleted ones
# left out), nothing that git ignores, so no build folder comes along.
#   scripts/export-tree.sh DEST
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 1 ] || { echo "usage: scripts/export-tree.sh DEST" >&2; exit 2; }
mkdir -p "$1"
if [ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" = "$root" ]; then
  (cd "$root" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar --null -T - -cf -) | tar -xf - -C "$1"
else
  # A tree that is itself such a copy (scripts/check-reproducible.sh builds in them): all of it
  # but its build folders.
  tar -C "$root" --exclude=./build --exclude='./obj-*' -cf - . | tar -xf - -C "$1"
fi
