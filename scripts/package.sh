#!/usr/bin/env bash
# Builds the Debian packages with dpkg-buildpackage and debhelper: plimo (the Linux program, in
# /usr/games) and plimo-server (the competition server, architecture all), then checks them with
# lintian, which must report no error and no warning.
#
#   scripts/package.sh [--test-settings] [--out DIR]
#
# The tree is exported first (the files git knows, as they are in the work tree) into a folder of
# its own, where debian/changelog is written with the project's version (scripts/version.sh) and
# the date of the last commit, which dpkg takes as SOURCE_DATE_EPOCH: the same sources give the
# same packages in any folder on any day. The packages land in DIR (default build/package).
# --test-settings builds the programs for the competition server that the tests start on the
# loopback (127.0.0.1:28725, as scripts/build.sh configures every test build); the default is
# the shipped build settings (cmake/build_settings.cmake).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build/package
settings=()
for arg in "$@"; do
  case "$arg" in
    --test-settings) . "$root/scripts/test-settings.sh"; settings=("${online_test_settings[@]}") ;;
    --out) ;;
    *) [ "${prev:-}" = --out ] && out=$arg ||
      { echo "usage: scripts/package.sh [--test-settings] [--out DIR]" >&2; exit 2; } ;;
  esac
  prev=$arg
done
version=$("$root/scripts/version.sh")
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$("$root/scripts/source-date.sh")

mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$out/work
rm -rf "$work"
tree=$work/plimo-$version
"$root/scripts/export-tree.sh" "$tree"
# Every file dated by the sources, not by when this copy was checked out or last edited: dpkg
# only clamps times later than SOURCE_DATE_EPOCH.
find "$tree" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

# The changelog holds nothing but the version: its one place is CMakeLists.txt.
cat >"$tree/debian/changelog" <<CHANGELOG
plimo ($version) unstable; urgency=medium

  * Release $version.

 -- Plimo Adventures developers <plimo@nimbari.example>  $(date -u -R -d "@$SOURCE_DATE_EPOCH")
CHANGELOG

echo "== building the Debian packages of $version in $work"
(cd "$tree" && PLIMO_BUILD_SETTINGS="${settings[*]}" \
  DEB_BUILD_OPTIONS="noautodbgsym parallel=$(nproc)" \
  dpkg-buildpackage -b -us -uc >"$work/build.log" 2>&1) ||
  { tail -40 "$work/build.log" >&2; echo "package.sh: dpkg-buildpackage failed ($work/build.log)" >&2; exit 1; }

changes=$work/plimo_${version}_$(dpkg --print-architecture).changes
echo "== lintian"
lintian --fail-on error,warning --info "$changes"

for deb in "plimo_${version}_$(dpkg --print-architecture).deb" "plimo-server_${version}_all.deb"; do
  cp "$work/$deb" "$out/$deb"
  echo "$out/$deb"
done
