#!/usr/bin/env bash
# The test command: installs what is missing, builds all configurations, and runs every test:
# native unit tests and fuzz smoke runs; the browser program in headless Chromium; on the shipped
# 32-bit build the Win32 tests and every
# end-to-end case under the 32-bit loader; on its 64-bit twin the Win32 tests and the end-to-end
# cases where the word size matters; the checks of both executables; and a second build of the
# 32-bit program and the web module in another folder, which must be the same bytes (the release's
# packages have their own command, scripts/test-packages.sh). Where the kernel cannot
# start 32-bit programs the 32-bit runs skip, the summary says so in one loud line, and the 64-bit
# build runs every end-to-end case in their place. Artefacts
# (screenshots, contact sheets, rendered texts) are left in build/*/artefacts and
# build/native/contact-sheets.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

"$root/scripts/install-deps.sh" || exit 1
# Of the optimised native configuration the tests need only its runner (scripts/bench.sh builds
# the rest).
"$root/scripts/build.sh" native bench:plimo_headless linux web win32 win64 ||
  { echo "BUILD FAILED"; exit 1; }

# One template prefix per run, in the build folder; every Wine test copies it.
export PLIMO_WINE_TEMPLATE="$root/build/wine-template"
rm -rf "$PLIMO_WINE_TEMPLATE" "$PLIMO_WINE_TEMPLATE.lock"

jobs=${PLIMO_JOBS:-$(nproc)}
summary=()
failed=0
run_ctest() {
  local name=$1 dir=$2 note=$3
  shift 3
  echo "== testing $name"
  local log
  log=$(mktemp)
  (cd "$dir" && ctest --output-on-failure -j "$jobs" "$@") 2>&1 | tee "$log"
  local status=${PIPESTATUS[0]}
  summary+=("$(python3 "$root/scripts/ctest_summary.py" "$name" "$log" "$note")")
  rm -f "$log"
  [ "$status" -eq 0 ] || failed=1
}
# The server's tests share nothing with the others (their own ports, databases and cluster), and
# the end-to-end cases spend most of their time waiting for the game: they run side by side.
server_log=$(mktemp)
"$root/scripts/test-server.sh" >"$server_log" 2>&1 &
server_pid=$!

run_ctest native build/native ""

# The game replays the same in the sanitizer and the optimised build: one run of each, compared
# trace line for trace line and picture for picture.
echo "== replaying across builds"
if replay=$("$root/tests/game/replay_runs.sh" build/native/plimo_headless build/bench/plimo_headless); then
  summary+=("replay: sanitizer and optimised runners agree, $replay")
else
  summary+=("replay: the sanitizer and optimised runners DIFFER")
  failed=1
fi
# Replay files: the bot's games recorded by the sanitizer runner play to the same summary in the
# optimised one, which verifies their scores as the server's verifier does, and in both builds of
# the Linux program (the Windows programs play them in their own test, replay_matches_runner).
echo "== replay files across builds"
if replay=$("$root/tests/game/replay_across.py" --record build/native/plimo_headless \
  --runner build/bench/plimo_headless --linux build/native/plimo --linux build/linux/plimo); then
  summary+=("replay files: $replay")
else
  echo "$replay"
  summary+=("replay files: the sanitizer and optimised runners DIFFER")
  failed=1
fi

# The browser program: the page served by our server, in headless Chromium. (Beside the Windows
# programs' tests it gains nothing on two cores, and the emulated 32-bit mixing falls behind.)
run_ctest web build/web ""

# Whether this machine runs 32-bit programs at all: the probe program under the 32-bit loader.
echo "== probing the 32-bit loader"
probe=$("$root/tests/wine/probe-wine32.sh" build/win32/wine_probe.exe)
probe_status=$?
echo "$probe"
case "$probe_status" in
  0) win32_note="every case, the shipped program, ${probe#32-bit programs run, }" ;;
  77)
    win32_note="none run: no 32-bit programs on this machine"
    summary+=("!!! win32: 32-BIT RUNS SKIPPED, $probe; the shipped program was NOT run, only its build checks !!!")
    ;;
  *)
    win32_note="every case, the shipped program"
    summary+=("win32: FAILED to run a 32-bit program: $probe")
    failed=1
    ;;
esac
run_ctest win32 build/win32 "$win32_note"
# The 64-bit twin runs the cases where the word size matters; where the 32-bit runs could not
# happen it runs every case, so none goes untested.
if [ "$probe_status" -eq 77 ]; then
  run_ctest win64 build/win64 "every case, standing in for the skipped 32-bit runs"
else
  run_ctest win64 build/win64 "the bitness-sensitive cases; the others ran on win32" -LE shipped_only
fi

echo "== server tests (ran beside the others)"
wait "$server_pid"
server_status=$?
cat "$server_log"
if [ "$server_status" -eq 0 ]; then
  summary+=("server: pytest passed (SQLite and PostgreSQL)")
else
  summary+=("server: pytest FAILED")
  failed=1
fi
rm -f "$server_log"

# Reproducible builds: the 32-bit program and the browser program's module built again from a
# copy of the tree in another folder (with the same native assets, an input to both) must be the
# same bytes (scripts/check-reproducible.sh; its whole run compares every release artefact).
echo "== reproducible builds"
repro=$("$root/scripts/check-reproducible.sh" --quick) || failed=1
summary+=("reproducible: $repro")

echo
echo "== summary"
for line in "${summary[@]}"; do echo "  $line"; done
if [ "$failed" -eq 0 ]; then
  echo "ALL TESTS PASSED"
else
  echo "SOME TESTS FAILED"
fi
exit "$failed"
