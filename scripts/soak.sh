#!/usr/bin/env bash
# Soak: the bot plays the real game headless over several seeds in the sanitizer build. Each run
# must end cleanly (no sanitizer report, no leak at exit), the games must include deaths and game
# overs, and the heap in use at the start of every new game must settle: the figure may grow a
# little while games reach levels they had not reached before and containers grow to the capacity
# the game needs (at most 4 KiB in all), and it must be the same at the last two new games.
#
#   scripts/soak.sh          # short: 2 seeds x 10,000 frames (the default native tests run it)
#   scripts/soak.sh --long   # long: 8 seeds x 25,000 frames = 200,000 frames (a few minutes)
#   scripts/soak.sh --seeds "1 2 3:10" --frames 10000 [--runner build/native/plimo_headless]
#                            (SEED:LEVEL starts that seed's first game at the level)
#
# Prints one line per seed and a total; exit code 0 when every run passed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runner=$root/build/native/plimo_headless
seeds="1 2"
frames=10000
while [ $# -gt 0 ]; do
  case "$1" in
    # Seeds 7 and 8 start at levels 5 and 10 (their first game only), so the long run plays the
    # second and third cycles of the layouts too.
    --long) seeds="1 2 3 4 5 6 7:5 8:10"; frames=25000 ;;
    --seeds) seeds=$2; shift ;;
    --frames) frames=$2; shift ;;
    --runner) runner=$2; shift ;;
    *) echo "usage: soak.sh [--long] [--seeds \"1 2 ...\"] [--frames N] [--runner FILE]" >&2; exit 2 ;;
  esac
  shift
done
if [ ! -x "$runner" ]; then
  echo "soak: $runner is missing; run scripts/build.sh native" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Leak detection is asked for explicitly, so an ASAN_OPTIONS left in the environment cannot turn
# it off.
export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
status=0
for entry in $seeds; do
  # SEED or SEED:LEVEL, the level the first game starts at.
  seed=${entry%%:*}
  level=0
  [ "$entry" != "$seed" ] && level=${entry#*:}
  "$runner" --bot --seed "$seed" --level "$level" --frames "$frames" >"$work/out" 2>"$work/err"
  rc=$?
  if ! /usr/bin/python3 - "$entry" "$rc" "$work/out" "$work/err" "$work/totals" <<'EOF'; then
import json, sys
seed, rc, out, err, totals = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]
problems = []
errors = open(err, errors="replace").read()
if rc != 0:
    problems.append(f"exit code {rc}")
if errors.strip():
    problems.append("standard error: " + errors.strip().splitlines()[0][:200])
try:
    s = json.loads(open(out).read().strip().splitlines()[-1])
except (ValueError, IndexError):
    s = None
    problems.append("no summary line")
if s:
    games = s["newGames"]
    if games < 3:
        problems.append(f"only {games} new games: too few to judge the heap")
    elif s["heapSteadyFrom"] > games - 1:
        problems.append(f"heap still changing at new game {s['heapSteadyFrom']} of {games}")
    elif s["heapEnd"] - s["heapStart"] > 4096:
        problems.append(f"heap grew by {s['heapEnd'] - s['heapStart']} bytes over the games")
    if s["livesLost"] == 0:
        problems.append("no life lost")
    print(f"seed {seed}: {s['frames']} frames, {games} new games, {s['levelsCleared']} levels "
          f"cleared, {s['livesLost']} lives lost; heap at new games {s['heapStart']} -> "
          f"{s['heapEnd']} bytes (min {s['heapMin']}, max {s['heapMax']}, steady from game "
          f"{s['heapSteadyFrom']}, {s['heapSource']})" + ("" if not problems else " FAILED: " +
          "; ".join(problems)))
    with open(totals, "a") as t:
        t.write(f"{s['frames']} {games} {s['levelsCleared']} {s['livesLost']}\n")
else:
    print(f"seed {seed}: FAILED: " + "; ".join(problems))
sys.exit(1 if problems else 0)
EOF
    status=1
  fi
done
if [ -f "$work/totals" ]; then
  awk '{f+=$1; g+=$2; c+=$3; l+=$4} END {printf "total: %d frames, %d new games, %d levels cleared, %d lives lost\n", f, g, c, l}' "$work/totals"
fi
[ $status -eq 0 ] && echo "SOAK PASSED" || echo "SOAK FAILED"
exit $status
