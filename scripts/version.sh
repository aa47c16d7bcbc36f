#!/usr/bin/env bash
# Prints the project's one version, which lives in CMakeLists.txt (project(... VERSION x.y.z)):
# the packages, the downloads' names and the release scripts take it from here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^project(plimo_adventures VERSION \([0-9][0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "version.sh: no project version in CMakeLists.txt" >&2; exit 1; }
echo "$version"
