#!/usr/bin/env bash
# Review pictures of play: every layout (levels 0 to 4) and a level of the second cycle, each
# 40 frames into play, drawn by the headless runner into the contact-sheet folder.
# Usage: layout_pictures.sh RUNNER OUT_DIR
set -euo pipefail
runner=$1
out=$2
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for level in 0 1 2 3 4 7; do
  # Play starts on frame 2; frame 42 is the 40th frame of play.
  "$runner" --seed 1 --level "$level" --start --frames 43 --png "$work/$level" --png-every 42 \
    >/dev/null
  cp "$work/$level/000042.png" "$out/play-level-$level.png"
done
echo "play pictures in $out"
