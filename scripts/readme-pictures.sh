#!/usr/bin/env bash
# Refreshes the pictures the README shows (docs/pictures/): the title, play on two layouts and
# an interlude, drawn by the headless runner from fixed seeds, so they change only when the game
# or its art does; and the browser program on a phone's screen in landscape with its touch
# controls (scripts/phone_picture.py, Chromium), when the browser build is there. Builds the native
# configuration first when its runner is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
runner=build/native/plimo_headless
[ -x "$runner" ] || scripts/build.sh native
out=docs/pictures
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shot() {  # NAME FRAME RUNNER-ARGS...: the picture of that frame
  local name=$1 frame=$2
  shift 2
  "$runner" "$@" --frames $((frame + 1)) --png "$work/$name" --png-every $((frame > 0 ? frame : 1)) \
    >/dev/null
  # The runner writes plain pictures; the README keeps small palette ones.
  convert "$work/$name/$(printf %06u "$frame").png" -strip -define png:compression-level=9 \
    "PNG8:$out/$name.png"
}

shot title 10
shot play-level-3 60 --seed 4 --level 3 --bot
shot play-level-2 120 --seed 2 --level 2 --bot
# The first interlude the bot reaches, on its last frame: the bot continues at once.
"$runner" --seed 1 --bot --frames 3000 --trace "$work/trace.jsonl" >/dev/null
frame=$(/usr/bin/python3 -c '
import json, sys
seen = None
for line in open(sys.argv[1]):
    d = json.loads(line)
    if d["scene"] == "interlude" and not d["gameFinished"]:
        seen = d["frame"]
    elif seen is not None:
        break
print(seen)
' "$work/trace.jsonl")
shot interlude "$frame" --seed 1 --bot
if [ -f build/web/index.html ]; then
  /usr/bin/python3 scripts/phone_picture.py build/web "$out/phone-landscape.png"
fi
ls -l "$out"
