#!/usr/bin/env bash
# Installs every Debian package the build and the tests need, including Debian's 32-bit Wine so
# the shipped i686 program runs here too. Idempotent: the i386 architecture is added once and
# packages already present are skipped, so a second run costs one dpkg query.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
  wine wine64 wine32:i386 fonts-wine
  # The X extensions Wine's display driver loads at run time, for its 32-bit half as well: the
  # 64-bit ones come with the X packages below, the 32-bit ones are only recommended by wine32.
  libxrandr2:i386 libxrender1:i386 libxi6:i386 libxcursor1:i386 libxxf86vm1:i386
  libxinerama1:i386 libxcomposite1:i386 libxfixes3:i386
  xvfb x11-utils xdotool imagemagick
  pulseaudio pulseaudio-utils sox
  googletest libgtest-dev libgmock-dev libbenchmark-dev libsdl2-dev
  sqlite3 python3 time
  python3-flask python3-waitress python3-pytest python3-hypothesis
  # The competition server's data layer and worker processes; its tests start a PostgreSQL
  # cluster of their own from postgresql-15's programs.
  python3-sqlalchemy python3-alembic python3-psycopg2 gunicorn postgresql-15
)

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
# Another install may hold the package database for a while; wait for it rather than fail.
apt_wait=(-o DPkg::Lock::Timeout=900)

# wine32 is an i386 package; without the architecture apt does not know it.
need_update=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "adding the i386 architecture"
  $SUDO dpkg --add-architecture i386
  need_update=1
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  need_update=1
fi
if ((need_update)); then
  $SUDO apt-get "${apt_wait[@]}" update -qq
fi
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  $SUDO apt-get "${apt_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
