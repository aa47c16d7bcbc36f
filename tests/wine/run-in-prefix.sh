#!/usr/bin/env bash
# Runs a Windows program under wine64 in a fresh copy of the template prefix, on a private Xvfb
# (unless PLIMO_KEEP_DISPLAY is set and DISPLAY is usable), and exits with the program's exit code.
# Usage: run-in-prefix.sh program.exe [arguments...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"

cleanup() {
  drop_prefix
  [ -z "${PLIMO_KEEP_DISPLAY:-}" ] && stop_xvfb
}
trap cleanup EXIT

[ -z "${PLIMO_KEEP_DISPLAY:-}" ] && start_xvfb
new_prefix
"$WINESERVER_BIN" -p >/dev/null 2>&1
"$WINE_LOADER" "$@"
status=$?
exit $status
