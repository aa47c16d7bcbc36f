#!/usr/bin/env bash
# Prints SOURCE_DATE_EPOCH for a release: the one already set, else the time of the last commit,
# so the same sources give the same timestamps inside the artefacts on any day.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  echo "$SOURCE_DATE_EPOCH"
elif [ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" = "$root" ]; then
  git -C "$root" log -1 --format=%ct
else
  echo "source-date.sh: $root is no git work tree: set SOURCE_DATE_EPOCH" >&2
  exit 1
fi
