#!/usr/bin/env bash
# The test command: installs what is missing, builds all configurations, and runs every test:
# native unit tests and fuzz smoke runs, the Win32 tests and the end-to-end tests under wine64,
# and the checks of both Windows executables. Artefacts (screenshots, contact sheets, rendered
# texts) are left in build/*/artefacts and build/native/contact-sheets.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

"$root/scripts/install-deps.sh" || exit 1
"$root/scripts/build.sh" native bench win32 win64 || { echo "BUILD FAILED"; exit 1; }

# One template prefix per run, in the build folder; every Wine test copies it.
export PLIMO_WINE_TEMPLATE="$root/build/wine-template"
rm -rf "$PLIMO_WINE_TEMPLATE" "$PLIMO_WINE_TEMPLATE.lock"

jobs=${PLIMO_JOBS:-$(nproc)}
summary=()
failed=0
run_ctest() {
  local name=$1 dir=$2
  shift 2
  echo "== testing $name"
  local log
  log=$(mktemp)
  (cd "$dir" && ctest --output-on-failure -j "$jobs" "$@") 2>&1 | tee "$log"
  local status=${PIPESTATUS[0]}
  local line
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n1)
  summary+=("$name: ${line:-no tests ran}")
  rm -f "$log"
  [ "$status" -eq 0 ] || failed=1
}

run_ctest native build/native
run_ctest win64 build/win64
run_ctest win32 build/win32 -L pe

echo "== testing server"
if "$root/scripts/test-server.sh"; then
  summary+=("server: pytest passed")
else
  summary+=("server: pytest FAILED")
  failed=1
fi

echo
echo "== summary"
for line in "${summary[@]}"; do echo "  $line"; done
if [ "$failed" -eq 0 ]; then
  echo "ALL TESTS PASSED"
else
  echo "SOME TESTS FAILED"
fi
exit "$failed"
