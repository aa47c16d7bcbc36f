#!/usr/bin/env bash
# The benchmark report: builds the optimised configuration, runs every benchmark once, measures
# the peak memory of a 20,000-frame headless run, the size of replays and the CPU time of verifying
# them, the Linux program's start-up and CPU use in play, the browser program's transfer size,
# start-up (also over a phone's network), frame time, touch delay and Lighthouse's verdict in
# headless Chromium, and the competition server's load and fault
# figures on the loopback (SQLite and a private PostgreSQL cluster, 1 and 2 worker processes,
# 200 clients), the site's pages at a million games (PostgreSQL, with and without nginx's
# micro-cache) and their Lighthouse scores, and writes build/bench/report.md with the ratios of
# this one run.
#
#   scripts/bench.sh                 # a few minutes; run it on a quiet machine for stable figures
#   PLIMO_BENCH_SERVER_SECONDS=20 scripts/bench.sh   # seconds of each server load run
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
out=build/bench
"$root/scripts/install-deps.sh" >/dev/null
PLIMO_JOBS=${PLIMO_JOBS:-1} scripts/build.sh bench linux web

echo "== benchmarks"
"$out/plimo_bench" --benchmark_out="$out/bench.json" --benchmark_out_format=json
echo "== headless run, 20,000 frames"
/usr/bin/time -v "$out/plimo_headless" --bot --seed 1 --frames 20000 \
  >"$out/headless-summary.json" 2>"$out/headless-time.txt"
cat "$out/headless-summary.json"
echo "== replays: size and verification"
/usr/bin/python3 scripts/bench_replay.py "$out/plimo_headless" | tee "$out/replay.json"
echo "== Linux program: start-up and CPU over 30 s of play (with sound)"
tests/wine/with-pulse.sh -- /usr/bin/python3 scripts/bench_linux.py build/linux/plimo \
  | tee "$out/linux.json"
echo "== browser program: transfer, start-up and frame time in headless Chromium"
/usr/bin/python3 scripts/bench_web.py build/web --lighthouse-report "$out/lighthouse-play.json" \
  | tee "$out/web.json"
echo "== competition server: load and faults"
/usr/bin/python3 scripts/bench_server.py --seconds "${PLIMO_BENCH_SERVER_SECONDS:-10}" \
  | tee "$out/server.json"
echo "== the site at a million games: PostgreSQL, 2 workers, with and without the micro-cache"
/usr/bin/python3 scripts/bench_site.py | tee "$out/site.json"
echo "== the site's public pages in Lighthouse (mobile)"
/usr/bin/python3 scripts/lighthouse_site.py | tee "$out/lighthouse.json"
/usr/bin/python3 scripts/bench_report.py "$out"
echo "report: $out/report.md"
