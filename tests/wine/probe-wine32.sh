#!/usr/bin/env bash
# Finds out whether this machine runs 32-bit Windows programs: runs the 32-bit probe program
# under the 32-bit loader in a copy of the template prefix. Prints one line saying why not.
# Exit codes: 0 it runs; 77 the kernel cannot start 32-bit programs (the 32-bit tests are
# skipped); 1 anything else (wine32 missing, or a prefix that cannot run 32-bit code: a fault).
# Usage: probe-wine32.sh wine_probe.exe
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"

probe=$1
if [ ! -x "$WINE32_LOADER" ]; then
  echo "wine32 is not installed ($WINE32_LOADER is missing): run scripts/install-deps.sh"
  exit 1
fi
if ! error=$("$WINE32_LOADER" --version 2>&1 >/dev/null); then
  echo "this kernel cannot start 32-bit programs: ${error##*: }"
  exit 77
fi
output=$("$here/run-in-prefix.sh" "$probe" 2>&1)
status=$?
case "$output" in
  *"ok 32-bit"*) [ "$status" -eq 0 ] && { echo "32-bit programs run, $(wine32_way)"; exit 0; } ;;
esac
echo "the 32-bit probe program failed (exit code $status): $(echo "$output" | tail -n1)"
exit 1
