#!/usr/bin/env bash
# Two runs of the headless runner with the same seed and keys give byte-identical traces and
# pictures; with a second runner (another build of it) the outputs are compared across builds.
# Usage: replay_runs.sh RUNNER [OTHER_RUNNER]
set -euo pipefail
first=$1
second=${2:-$1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for run in a b; do
  runner=$first
  [ "$run" = b ] && runner=$second
  "$runner" --seed 5 --bot --frames 3000 --trace "$work/$run.jsonl" --png "$work/$run" \
    --png-every 250 >"$work/$run.summary"
done
cmp "$work/a.jsonl" "$work/b.jsonl"
# The game's part of the summary; the heap figures are the allocator's, which differ by build.
game_summary() {
  /usr/bin/python3 -c 'import json, sys
s = json.loads(open(sys.argv[1]).read())
print(json.dumps({k: v for k, v in s.items() if not k.startswith("heap")}, sort_keys=True))' "$1"
}
[ "$(game_summary "$work/a.summary")" = "$(game_summary "$work/b.summary")" ] || {
  echo "summaries differ"
  exit 1
}
diff -r "$work/a" "$work/b"
echo "identical: $(wc -l <"$work/a.jsonl") trace lines, $(ls "$work/a" | wc -l) pictures"
