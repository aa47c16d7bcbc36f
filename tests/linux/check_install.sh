#!/usr/bin/env bash
# `cmake --install` of the Linux program puts the program, its desktop entry and its icons where
# desktops look for them, under any prefix.
# Usage: check_install.sh BUILD_DIR
set -u
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null || { echo "install failed"; exit 1; }
status=0
for file in bin/plimo share/applications/plimo-adventures.desktop \
  share/icons/hicolor/16x16/apps/plimo-adventures.png \
  share/icons/hicolor/32x32/apps/plimo-adventures.png \
  share/icons/hicolor/48x48/apps/plimo-adventures.png; do
  [ -s "$prefix/$file" ] || { echo "missing: $file"; status=1; }
done
[ -x "$prefix/bin/plimo" ] || { echo "bin/plimo is not executable"; status=1; }
grep -qx "Exec=plimo" "$prefix/share/applications/plimo-adventures.desktop" ||
  { echo "the desktop entry does not start plimo"; status=1; }
exit $status
