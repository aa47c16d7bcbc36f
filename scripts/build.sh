#!/usr/bin/env bash
# Configures and builds the named configurations (default: all of them) in build/<name>:
#   native  - clang with address and undefined-behaviour sanitizers: core, unit tests, tools and
#             assets, fuzz targets
#   bench   - optimised native build of the benchmarks
#   win32   - i686-w64-mingw32, the shipped 32-bit game
#   win64   - x86_64-w64-mingw32, the build run under wine64 here
#   linux   - the Linux program alone, optimised (build/linux/plimo); its assets come from native
#             when that has made them, else from the asset tools it builds itself
#   web     - the browser program through Debian's emscripten (build/web: index.html, plimo.js,
#             plimo.wasm, song.ogg); its assets come from native
# A name may be followed by the targets to build there instead of all of them:
# bench:plimo_headless,plimo_bench
# PLIMO_ASSETS names a folder of assets made elsewhere for the win32, win64 and web
# configurations (scripts/check-reproducible.sh builds a second copy of the tree with the first
# one's); by default they are build/native/assets.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
assets_dir=${PLIMO_ASSETS:-$root/build/native/assets}
jobs=${PLIMO_JOBS:-$(nproc)}
configs=("$@")
[ ${#configs[@]} -gt 0 ] || configs=(native bench linux web win32 win64)

# Every build here is a test build (scripts/release.sh makes the shipped ones).
. "$root/scripts/test-settings.sh"

configure() {
  local dir=$1
  shift
  if [ ! -f "$dir/build.ninja" ]; then
    ${CONFIGURE_WITH:-} cmake -S . -B "$dir" -G Ninja "$@" "${online_test_settings[@]}" >/dev/null
  fi
  # A folder configured before the online tests existed gets their settings too.
  grep -q "^PLIMO_HTTP_PORT:STRING=$PLIMO_TEST_PORT\$" "$dir/CMakeCache.txt" ||
    cmake -S . -B "$dir" "${online_test_settings[@]}" >/dev/null
}

for wanted in "${configs[@]}"; do
  config=${wanted%%:*}
  targets=()
  [ "$config" = "$wanted" ] || IFS=, read -ra targets <<<"${wanted#*:}"
  case "$config" in
    native)
      CC=clang CXX=clang++ configure build/native -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DPLIMO_SANITIZE=ON -DPLIMO_FUZZ=ON
      ;;
    bench)
      CC=clang CXX=clang++ configure build/bench -DCMAKE_BUILD_TYPE=Release -DPLIMO_BENCH=ON
      ;;
    linux)
      # The native build's assets when it has made them (the test command builds it first), so
      # every program of the tree embeds the same files; else this configuration builds the asset
      # tools itself over its one optimised core, the short way to the game from a fresh clone.
      assets=
      [ ! -f build/native/assets/assets.stamp ] || assets="$root/build/native/assets"
      CC=clang CXX=clang++ configure build/linux -DCMAKE_BUILD_TYPE=Release -DPLIMO_PROGRAM_ONLY=ON \
        -DPLIMO_ASSET_DIR="$assets"
      ;;
    web)
      [ -f "$assets_dir/assets.stamp" ] || "$0" native:assets
      # Emscripten's tools run on node and need Debian's node modules, which another node first
      # on PATH does not find by itself.
      export NODE_PATH=/usr/share/nodejs
      CONFIGURE_WITH=emcmake configure build/web -DCMAKE_BUILD_TYPE=Release \
        -DPLIMO_ASSET_DIR="$assets_dir"
      ;;
    win32 | win64)
      # The Windows builds embed the assets the native tools made.
      [ -f "$assets_dir/assets.stamp" ] || "$0" native:assets
      configure "build/$config" -DCMAKE_TOOLCHAIN_FILE="cmake/toolchain-$config.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DPLIMO_ASSET_DIR="$assets_dir"
      ;;
    *)
      echo "unknown configuration: $config" >&2
      exit 2
      ;;
  esac
  echo "== building $config"
  ninja -C "build/$config" -j "$jobs" "${targets[@]}"
done
