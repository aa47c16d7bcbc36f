#!/usr/bin/env bash
# The run command: installs what is missing, builds the game and runs it. By default the native
# Linux program (build/linux/plimo); with --windows the 64-bit Windows program under wine64 in a
# Wine virtual desktop. With a usable DISPLAY it opens on your screen and runs until you quit;
# without one it runs on a private Xvfb for PLIMO_RUN_SECONDS (default 30), saving a screenshot
# every few seconds into build/run-screenshots/. The Linux program keeps its settings in
# ~/.config/plimo/settings.ini; the Wine prefix (and with it the Windows program's settings) is
# kept in ~/.local/share/plimo-adventures/wine between runs.
#
#   scripts/run.sh              # the Linux program
#   scripts/run.sh --windows    # the Windows program under Wine
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

windows=0
case "${1:-}" in
  --windows) windows=1 ;;
  "") ;;
  *) echo "usage: scripts/run.sh [--windows]" >&2; exit 2 ;;
esac

"$root/scripts/install-deps.sh"
has_display=0
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then has_display=1; fi

if [ "$windows" -eq 0 ]; then
  # Only what the program needs: the asset tools and the program, over one optimised core.
  "$root/scripts/build.sh" linux:plimo
  if [ "$has_display" -eq 1 ]; then
    exec "$root/build/linux/plimo"
  fi
  exec /usr/bin/python3 "$root/scripts/run_headless.py" --native "$root/build/linux/plimo" \
    --seconds "${PLIMO_RUN_SECONDS:-30}" --out "$root/build/run-screenshots"
fi

"$root/scripts/build.sh" win64
prefix=${PLIMO_RUN_PREFIX:-$HOME/.local/share/plimo-adventures/wine}
mkdir -p "$(dirname "$prefix")"

if [ "$has_display" -eq 1 ]; then
  . "$root/tests/wine/common.sh"
  PLIMO_WINE_TEMPLATE="$prefix" PLIMO_WINE_KEEP=1 ensure_template
  WINEPREFIX="$prefix" exec "$WINE_LOADER" "$root/build/win64/plimo.exe"
fi

exec python3 "$root/scripts/run_headless.py" --prefix "$prefix" \
  --game "$root/build/win64/plimo.exe" --driver "$root/build/win64/e2e_driver.exe" \
  --seconds "${PLIMO_RUN_SECONDS:-30}" --out "$root/build/run-screenshots"
