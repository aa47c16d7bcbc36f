#!/usr/bin/env bash
# Builds every artefact of a release into build/dist (or --out DIR), all named with the project's
# version (scripts/version.sh) and dated by the last commit (SOURCE_DATE_EPOCH):
#   plimo_<version>_amd64.deb         the Linux program (scripts/package.sh)
#   plimo-server_<version>_all.deb    the competition server
#   plimo-<version>-win32.zip         the shipped 32-bit Windows program, stripped, with README.txt
#                                     for players and the licence
#   plimo-<version>-web.zip           the browser program's files, for a server's /play/ folder
#   SHA256SUMS                        the checksums of the above (sha256sum -c SHA256SUMS)
#   <build>/accepted_build.json       the server's accepted-build records, made from exactly these
#                                     files (the programs as unpacked from the .deb and the zips),
#                                     for `scripts/server.sh --builds build/dist`
#
#   scripts/release.sh [--test-settings] [--out DIR]
#
# The shipped build settings (cmake/build_settings.cmake) by default, in build/release/; with
# --test-settings the programs are the test builds for the competition server the tests start on
# the loopback (127.0.0.1:28725): build/win32 and build/web as scripts/build.sh makes them, and the
# packages built with the same settings. The Windows and browser programs embed the native
# build's assets (PLIMO_ASSETS names another folder of them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
out=$root/build/dist
test_settings=0
while [ $# -gt 0 ]; do
  case "$1" in
    --test-settings) test_settings=1 ;;
    --out) out=$2; shift ;;
    *) echo "usage: scripts/release.sh [--test-settings] [--out DIR]" >&2; exit 2 ;;
  esac
  shift
done
version=$("$root/scripts/version.sh")
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$("$root/scripts/source-date.sh")
export NODE_PATH=/usr/share/nodejs
assets=${PLIMO_ASSETS:-$root/build/native/assets}
[ -f "$assets/assets.stamp" ] || "$root/scripts/build.sh" native:assets
python=/usr/bin/python3

# The Windows and browser programs.
if [ "$test_settings" -eq 1 ]; then
  "$root/scripts/build.sh" win32:plimo web:page
  win32=$root/build/win32
  web=$root/build/web
else
  win32=$root/build/release/win32
  web=$root/build/release/web
  [ -f "$win32/build.ninja" ] ||
    cmake -S . -B "$win32" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-win32.cmake \
      -DCMAKE_BUILD_TYPE=Release -DPLIMO_ASSET_DIR="$assets" >/dev/null
  [ -f "$web/build.ninja" ] ||
    emcmake cmake -S . -B "$web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DPLIMO_ASSET_DIR="$assets" >/dev/null
  echo "== building the shipped win32 and web programs"
  ninja -C "$win32" plimo
  ninja -C "$web" page
fi

mkdir -p "$out"
out=$(cd "$out" && pwd)
stage=$out/.stage
rm -rf "$stage"
mkdir -p "$stage/win32"
rm -f "$out"/plimo*.deb "$out"/plimo-*.zip "$out"/SHA256SUMS

# The Windows download: the program stripped of its symbols, the players' README and the licence,
# with Windows line ends. Stripping writes a link time into the header again (binutils 2.40): the
# one of SOURCE_DATE_EPOCH, checked, never the clock's.
i686-w64-mingw32-strip -o "$stage/win32/plimo.exe" "$win32/plimo.exe"
"$python" "$root/scripts/pe_stamp.py" --expect "$SOURCE_DATE_EPOCH" "$stage/win32/plimo.exe" >/dev/null ||
  { echo "release.sh: the stripped program's link time is not SOURCE_DATE_EPOCH" >&2; exit 1; }
sed "s/@VERSION@/$version/g; s/\$/\r/" resources/windows/README.txt >"$stage/win32/README.txt"
sed 's/$/\r/' LICENSE >"$stage/win32/LICENSE.txt"
"$python" "$root/scripts/make_zip.py" "$out/plimo-$version-win32.zip" "plimo-$version-win32" \
  "$stage/win32/plimo.exe" "$stage/win32/README.txt" "$stage/win32/LICENSE.txt"

# The browser program: the files /play/ serves, with their gzip copies.
web_files=()
for name in index.html page.css page.js plimo.js plimo.wasm song.ogg icon.png; do
  web_files+=("$web/$name")
  [ ! -f "$web/$name.gz" ] || web_files+=("$web/$name.gz")
done
"$python" "$root/scripts/make_zip.py" "$out/plimo-$version-web.zip" "plimo-$version-web" \
  "${web_files[@]}" "$root/LICENSE=LICENSE.txt"

# The Debian packages.
package_args=(--out "$stage/package")
[ "$test_settings" -eq 0 ] || package_args+=(--test-settings)
"$root/scripts/package.sh" "${package_args[@]}"
arch=$(dpkg --print-architecture)
cp "$stage/package/plimo_${version}_$arch.deb" "$stage/package/plimo-server_${version}_all.deb" "$out/"

# The accepted-build records, from the programs as a player gets them.
dpkg-deb -x "$out/plimo_${version}_$arch.deb" "$stage/deb"
(cd "$stage" && mkdir -p unzipped && cd unzipped &&
  "$python" -m zipfile -e "$out/plimo-$version-win32.zip" . &&
  "$python" -m zipfile -e "$out/plimo-$version-web.zip" .)
rm -rf "$out"/plimo-*/accepted_build.json
record() { mkdir -p "$out/$2" && "$python" "$root/server/make_build_record.py" "$1" "$2" "$out/$2/accepted_build.json"; }
record "$stage/deb/usr/games/plimo" "plimo-linux-$(uname -m)"
record "$stage/unzipped/plimo-$version-win32/plimo.exe" plimo-i686
record "$stage/unzipped/plimo-$version-web/plimo.wasm" plimo-web

(cd "$out" && sha256sum "plimo_${version}_$arch.deb" "plimo-server_${version}_all.deb" \
  "plimo-$version-win32.zip" "plimo-$version-web.zip" >SHA256SUMS)
rm -rf "$stage"
echo "== release $version in $out"
(cd "$out" && ls -l --time-style=+ SHA256SUMS plimo*.deb plimo-*.zip | awk '{print $5, $6}' && cat SHA256SUMS)
