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
  # A window manager on the test displays of the Linux program: focus and full screen are its job.
  openbox
  pulseaudio pulseaudio-utils sox
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # The Linux program: SDL2 for window, keys and sound, FluidSynth and a General MIDI sound font
  # for the song, libcurl for the registration.
  libsdl2-dev libfluidsynth-dev timgm6mb-soundfont libcurl4-openssl-dev
  # The browser build: Debian's emscripten (system libraries prebuilt, no ports), the song
  # rendered at build time through FluidSynth and compressed to Ogg Vorbis, and headless Chromium
  # driven over the DevTools protocol for its tests.
  emscripten fluidsynth vorbis-tools chromium python3-websocket
  sqlite3 python3 time
  python3-flask python3-waitress python3-pytest python3-hypothesis
  # The competition server's data layer and worker processes; its tests start a PostgreSQL
  # cluster of their own from postgresql-15's programs, and an nginx of their own in front.
  python3-sqlalchemy python3-alembic python3-psycopg2 gunicorn postgresql-15 nginx
  # The site's Atom feed is read back in its tests by a real feed parser.
  python3-feedparser
  # The verifier fences the replay runner in with bubblewrap; the server's /metrics.
  bubblewrap python3-prometheus-client
  # The benchmark's load on the site's pages (scripts/bench_site.py).
  wrk
  # Releases: the Debian packages and their checks (scripts/package.sh, scripts/release.sh), and
  # diffoscope (Debian's, whose recommended tools stay out) to explain a build that differs
  # (scripts/check-reproducible.sh).
  dpkg-dev debhelper dh-python lintian appstream desktop-file-utils diffoscope
)

# npm installs the benchmark's Lighthouse (tools/lighthouse) from npm's registry; a Node.js that
# brings its own npm (as NodeSource's does) needs no package of Debian's, which would clash with it.
command -v npm >/dev/null || packages+=(npm)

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

# 32-bit programs through user-mode emulation, only where the kernel refuses to start them (some
# virtual machines run 64-bit user code only: exec of the 32-bit loader fails with "Exec format
# error"). Bookworm's own qemu-user-static (7.2) cannot run Wine 8 (its shared user data cannot be
# mapped), the one in the bookworm-backports suite can. The suite is added with the archive address
# this machine already uses, so no registry host is written down here.
wine32_loader=/usr/lib/wine/wine
binfmt_dir=/proc/sys/fs/binfmt_misc
qemu_entry=$binfmt_dir/qemu-i386
qemu_interpreter=/usr/libexec/qemu-binfmt/i386-binfmt-P

kernel_refuses_32bit() {
  local error
  [ -x "$wine32_loader" ] || return 1
  error=$("$wine32_loader" --version 2>&1 >/dev/null) && return 1
  case "$error" in *"Exec format error"*) return 0 ;; esac
  return 1
}

# Where the machine's main Debian archive is, from its deb822 sources (or the one-line list).
debian_archive() {
  local sources=/etc/apt/sources.list.d/debian.sources
  if [ -f "$sources" ]; then
    awk 'BEGIN { RS = ""; FS = "\n" }
         /(^|\n)Suites:[^\n]*bookworm([ \t\n]|$)/ {
           for (i = 1; i <= NF; i++) if ($i ~ /^URIs:/) { sub(/^URIs:[ \t]*/, "", $i); split($i, u, /[ \t]+/); print u[1]; exit }
         }' "$sources"
  elif [ -f /etc/apt/sources.list ]; then
    awk '$1 == "deb" && $3 == "bookworm" { print $2; exit }' /etc/apt/sources.list
  fi
}

# Installs qemu-user-static from bookworm-backports unless a new enough one is there; says
# "installed" when it changed the package.
install_backports_qemu() {
  local list=/etc/apt/sources.list.d/plimo-bookworm-backports.sources archive
  dpkg-query -W -f='${Version}' qemu-user-static 2>/dev/null | grep -q '^1:\(9\|[1-9][0-9]\)' && return 0
  if [ ! -f "$list" ]; then
    archive=$(debian_archive)
    if [ -z "$archive" ]; then
      echo "install-deps: no Debian archive address found in /etc/apt; cannot add bookworm-backports" >&2
      return 1
    fi
    echo "adding the bookworm-backports suite from $archive" >&2
    printf 'Types: deb\nURIs: %s\nSuites: bookworm-backports\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$archive" | $SUDO tee "$list" >/dev/null
  fi
  $SUDO apt-get "${apt_wait[@]}" update -qq
  echo "installing qemu-user-static from bookworm-backports" >&2
  $SUDO apt-get "${apt_wait[@]}" install -y -qq --no-install-recommends \
    -t bookworm-backports qemu-user-static >/dev/null
  echo installed
}

# Registers the i386 entry with the F flag (the kernel opens the interpreter once, here), after
# removing an older entry: it may hold an older QEMU open.
register_qemu_i386() {
  [ -e "$binfmt_dir/register" ] || $SUDO mount -t binfmt_misc binfmt_misc "$binfmt_dir"
  [ -e "$qemu_entry" ] && echo -1 | $SUDO tee "$qemu_entry" >/dev/null
  local magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  local mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  printf '%s' ":qemu-i386:M::$magic:$mask:$qemu_interpreter:OPF" | $SUDO tee "$binfmt_dir/register" >/dev/null
}

# The entry is ours once made; its presence says the kernel needed it (an exec would no longer
# tell, since the entry answers first).
entry_in_use() {
  [ -e "$qemu_entry" ] && grep -qx enabled "$qemu_entry" &&
    grep -qx "interpreter $qemu_interpreter" "$qemu_entry" &&
    grep -q '^flags: .*F' "$qemu_entry" && grep -q '^flags: .*O' "$qemu_entry" && grep -q '^flags: .*P' "$qemu_entry"
}

if entry_in_use || kernel_refuses_32bit; then
  changed=$(install_backports_qemu)
  if [ -n "$changed" ] || ! entry_in_use; then
    register_qemu_i386
  fi
  if "$wine32_loader" --version >/dev/null 2>&1; then
    echo "32-bit programs: emulated (the kernel cannot start them; QEMU user mode through binfmt_misc)"
  else
    echo "install-deps: the 32-bit loader does not start even under QEMU emulation" >&2
    exit 1
  fi
fi
