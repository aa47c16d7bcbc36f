#!/usr/bin/env bash
# The release's tests, in a command of their own: they build a whole release from source
# (scripts/release.sh --test-settings: both Debian packages, the win32 and web zips) and install
# and purge the packages on this machine, as root (tests/package/test_release.py). The default
# test command (scripts/test.sh) covers the rest: the build checks of both Windows programs
# (no link time, the version) and the reproducibility of the 32-bit program and the web module.
#   scripts/test-packages.sh
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 1
"$root/scripts/install-deps.sh" || exit 1
# The runner of the same sources plays the key file; the 64-bit driver runs the Wine case.
"$root/scripts/build.sh" native:plimo_headless win64:e2e_driver || { echo "BUILD FAILED"; exit 1; }
dist=$root/build/dist-test
# One date for the release and its checks, whatever is committed meanwhile.
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$("$root/scripts/source-date.sh")
"$root/scripts/release.sh" --test-settings --out "$dist" || { echo "RELEASE FAILED"; exit 1; }

export PLIMO_DIST=$dist
export PLIMO_RUNNER=$root/build/native/plimo_headless
export PLIMO_DRIVER_EXE=$root/build/win64/e2e_driver.exe
export PLIMO_KEY_CACHE=$root/build/win32/CMakeCache.txt
export PLIMO_ASSETS=$root/build/native/assets
export PLIMO_ARTEFACTS=$root/build/dist-test-artefacts
cd tests/package && /usr/bin/python3 -m unittest -v test_release
