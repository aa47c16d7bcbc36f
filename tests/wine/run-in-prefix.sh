#!/usr/bin/env bash
# Runs a Windows program in a fresh copy of the template prefix, on a private Xvfb (unless
# PLIMO_KEEP_DISPLAY is set and DISPLAY is usable), under the loader of its word size, and exits
# with the program's exit code. A 32-bit program on a kernel that cannot start 32-bit code exits
# 77, which the tests register as skipped.
# Usage: run-in-prefix.sh program.exe [arguments...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"

loader=$(wine_loader_for "$1")
if [ "$loader" = "$WINE32_LOADER" ] && [ -x "$WINE32_LOADER" ] && ! wine32_startable; then
  echo "run-in-prefix.sh: skipped, this kernel cannot start 32-bit programs" >&2
  exit 77
fi

cleanup() {
  drop_prefix
  [ -z "${PLIMO_KEEP_DISPLAY:-}" ] && stop_xvfb
}
trap cleanup EXIT

[ -z "${PLIMO_KEEP_DISPLAY:-}" ] && start_xvfb
new_prefix
"$WINESERVER_BIN" -p >/dev/null 2>&1
"$loader" "$@"
status=$?
exit $status
