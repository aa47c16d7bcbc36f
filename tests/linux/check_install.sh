#!/usr/bin/env bash
# `cmake --install` of the Linux program puts the program, its desktop entry, its icons, its
# AppStream entry and its manual page where desktops and man look for them, under any prefix.
# Usage: check_install.sh BUILD_DIR
set -u
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null || { echo "install failed"; exit 1; }
status=0
for file in bin/plimo share/applications/plimo-adventures.desktop \
  share/icons/hicolor/16x16/apps/plimo-adventures.png \
  share/icons/hicolor/32x32/apps/plimo-adventures.png \
  share/icons/hicolor/48x48/apps/plimo-adventures.png \
  share/metainfo/example.nimbari.plimo_adventures.metainfo.xml share/man/man6/plimo.6; do
  [ -s "$prefix/$file" ] || { echo "missing: $file"; status=1; }
done
[ -x "$prefix/bin/plimo" ] || { echo "bin/plimo is not executable"; status=1; }
grep -qx "Exec=plimo" "$prefix/share/applications/plimo-adventures.desktop" ||
  { echo "the desktop entry does not start plimo"; status=1; }
version=$("$(dirname "$0")/../../scripts/version.sh")
grep -q "<release version=\"$version\" date=\"[0-9-]*\"/>" \
  "$prefix/share/metainfo/example.nimbari.plimo_adventures.metainfo.xml" ||
  { echo "the AppStream entry does not name version $version"; status=1; }
appstreamcli validate --no-net "$prefix/share/metainfo/example.nimbari.plimo_adventures.metainfo.xml" \
  >/dev/null || { echo "the AppStream entry is not valid"; status=1; }
desktop-file-validate "$prefix/share/applications/plimo-adventures.desktop" ||
  { echo "the desktop entry is not valid"; status=1; }
exit $status
