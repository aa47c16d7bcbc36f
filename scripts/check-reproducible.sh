#!/usr/bin/env bash
# Builds the artefacts twice, from two copies of the tree in two folders, and compares them byte
# for byte; diffoscope explains any difference (build/repro/diffoscope/NAME.txt). Both builds
# take the same SOURCE_DATE_EPOCH (the last commit), so the clock of the day plays no part; the
# second one runs in a time zone where it is already another day (UTC+14), so a date taken from
# the local clock would show.
#
#   scripts/check-reproducible.sh           every artefact: two whole releases
#                                           (scripts/release.sh: both .deb files, the win32 and
#                                           web zips, SHA256SUMS and the accepted-build records)
#                                           and the 32-bit and 64-bit programs as linked
#   scripts/check-reproducible.sh --quick   the test command's part: the 32-bit program and the
#                                           browser program's module (plimo.js, plimo.wasm) of
#                                           build/win32 and build/web against a second build of
#                                           each from a copy of the tree elsewhere
#
# Both builds embed the same asset folder (build/native/assets), which is an input to both and
# itself made by the native tools; the Debian builds make their own assets inside the package
# build. Prints one line: what was compared and whether it was the same.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 1
quick=0
case "${1:-}" in
  --quick) quick=1 ;;
  "") ;;
  *) echo "usage: scripts/check-reproducible.sh [--quick]" >&2; exit 2 ;;
esac
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$("$root/scripts/source-date.sh")
export NODE_PATH=/usr/share/nodejs
export PLIMO_ASSETS=$root/build/native/assets
repro=$root/build/repro
log=$repro/build.log
mkdir -p "$repro"
: >"$log"

# A copy of the tree at a path of another length and name, so no path of either build can hide.
copy_tree() {
  rm -rf "$1"
  "$root/scripts/export-tree.sh" "$1"
}

pairs=()
compare() {  # NAME FIRST SECOND
  pairs+=("$1|$2|$3")
}

if [ "$quick" -eq 1 ]; then
  "$root/scripts/build.sh" win32:plimo web:plimo >>"$log" 2>&1 || { echo "the first build failed ($log)"; exit 1; }
  second=$repro/quick/second-copy-of-the-tree
  copy_tree "$second"
  TZ=Pacific/Kiritimati "$second/scripts/build.sh" win32:plimo web:plimo >>"$log" 2>&1 || { echo "the second build failed ($log)"; exit 1; }
  compare win32-plimo.exe build/win32/plimo.exe "$second/build/win32/plimo.exe"
  compare web-plimo.wasm build/web/plimo.wasm "$second/build/web/plimo.wasm"
  compare web-plimo.js build/web/plimo.js "$second/build/web/plimo.js"
else
  [ -f "$PLIMO_ASSETS/assets.stamp" ] || "$root/scripts/build.sh" native:assets >>"$log" 2>&1
  first=$repro/full/one/plimo
  second=$repro/full/second/plimo-copy
  for tree in "$first" "$second"; do
    copy_tree "$tree"
    echo "== release in $tree" >>"$log"
    zone=UTC
    [ "$tree" = "$first" ] || zone=Pacific/Kiritimati
    (cd "$tree" && export TZ=$zone && scripts/release.sh --out "$tree/build/dist" &&
      cmake -S . -B build/release/win64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-win64.cmake \
        -DCMAKE_BUILD_TYPE=Release -DPLIMO_ASSET_DIR="$PLIMO_ASSETS" >/dev/null &&
      ninja -C build/release/win64 plimo) >>"$log" 2>&1 || { echo "the build in $tree failed ($log)"; exit 1; }
  done
  for f in $(cd "$first/build/dist" && find . -type f ! -path './.stage/*' | sort); do
    compare "dist/${f#./}" "$first/build/dist/$f" "$second/build/dist/$f"
  done
  compare win32-plimo.exe-as-linked "$first/build/release/win32/plimo.exe" "$second/build/release/win32/plimo.exe"
  compare win64-plimo.exe-as-linked "$first/build/release/win64/plimo.exe" "$second/build/release/win64/plimo.exe"
  compare web-plimo.wasm "$first/build/release/web/plimo.wasm" "$second/build/release/web/plimo.wasm"
  compare web-plimo.js "$first/build/release/web/plimo.js" "$second/build/release/web/plimo.js"
  /usr/bin/python3 "$root/scripts/pe_stamp.py" "$first/build/release/win64/plimo.exe" >/dev/null ||
    { echo "the 64-bit program's header holds a link time"; exit 1; }
fi

same=()
differ=()
rm -rf "$repro/diffoscope"
for pair in "${pairs[@]}"; do
  IFS='|' read -r name one two <<<"$pair"
  if [ -f "$one" ] && [ -f "$two" ] && cmp -s "$one" "$two"; then
    same+=("$name")
  else
    differ+=("$name")
    mkdir -p "$repro/diffoscope"
    diffoscope --text "$repro/diffoscope/${name//\//_}.txt" "$one" "$two" >/dev/null 2>&1
  fi
done
if [ ${#differ[@]} -eq 0 ]; then
  echo "${#same[@]} artefacts the same in two folders: ${same[*]}"
  exit 0
fi
echo "DIFFERENT in two folders: ${differ[*]} (diffoscope: $repro/diffoscope/); the same: ${same[*]:-none}"
exit 1
