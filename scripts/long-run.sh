#!/usr/bin/env bash
# The long run under Wine: the real program played through the driver for MINUTES (default 10)
# with the info dialogs, full screen, music and sound switched along the way, its memory and
# handle counts read from Wine's process information. Not part of the test command.
#   scripts/long-run.sh [MINUTES] [win64|win32]
# Writes build/<config>/artefacts/long-run.json and the last screenshot; exit code 0 when the
# program kept running, its counts stayed flat and "time" was written at exit.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
minutes=${1:-10}
config=${2:-win64}
"$root/scripts/install-deps.sh" >/dev/null
"$root/scripts/build.sh" "$config" win64 >/dev/null
export PLIMO_GAME_EXE="$root/build/$config/plimo.exe"
export PLIMO_DRIVER_EXE="$root/build/win64/e2e_driver.exe"
export PLIMO_ARTEFACTS="$root/build/$config/artefacts"
export PLIMO_WINE_TEMPLATE=${PLIMO_WINE_TEMPLATE:-$root/build/wine-template}
exec python3 "$root/tests/e2e/long_run.py" "$minutes"
