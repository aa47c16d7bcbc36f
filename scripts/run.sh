#!/usr/bin/env bash
# The run command: installs what is missing, builds the game and runs it under wine64 in a Wine
# virtual desktop. With a usable DISPLAY it opens on your screen and runs until you quit; without
# one it runs on a private Xvfb for PLIMO_RUN_SECONDS (default 30), saving a screenshot every few
# seconds into build/run-screenshots/. The Wine prefix (and with it the game's settings) is kept
# in ~/.local/share/plimo-adventures/wine between runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" native win64

prefix=${PLIMO_RUN_PREFIX:-$HOME/.local/share/plimo-adventures/wine}
mkdir -p "$(dirname "$prefix")"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  . "$root/tests/wine/common.sh"
  PLIMO_WINE_TEMPLATE="$prefix" PLIMO_WINE_KEEP=1 ensure_template
  WINEPREFIX="$prefix" exec "$WINE_LOADER" "$root/build/win64/plimo.exe"
fi

exec python3 "$root/scripts/run_headless.py" --prefix "$prefix" \
  --game "$root/build/win64/plimo.exe" --driver "$root/build/win64/e2e_driver.exe" \
  --seconds "${PLIMO_RUN_SECONDS:-30}" --out "$root/build/run-screenshots"
