#!/usr/bin/env bash
# Prints SOURCE_DATE_EPOCH for a release: the one already set, else the time of the last commit,
# so the same sources give the same timestamps inside the artefacts on any day.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  echo "$SOURCE_DATE_EPOCH"
else
  git -C "$root" log -1 --format=%ct
fi
