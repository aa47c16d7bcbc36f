# Shared by the Wine test scripts: the Wine environment, a private Xvfb, and the template prefix
# that every test copies so each one starts from a clean registry. Source it; do not run it.

export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko: the program needs neither, and their installers would ask questions.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
export WINE_LOADER=/usr/lib/wine/wine64
# Debian's 32-bit Wine (wine32:i386); 32-bit programs run in the same prefix through it.
export WINE32_LOADER=/usr/lib/wine/wine
export WINESERVER_BIN=/usr/lib/wine/wineserver
# The template lives for one test run; scripts/test.sh points this at its build folder.
export PLIMO_WINE_TEMPLATE=${PLIMO_WINE_TEMPLATE:-/tmp/plimo-wine-template-$(id -u)}

# Starts a private Xvfb on a free display and exports DISPLAY and XVFB_PID.
start_xvfb() {
  local fdfile
  fdfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fdfile" >/dev/null 2>&1 &
  XVFB_PID=$!
  local n=0
  while [ ! -s "$fdfile" ] && [ $n -lt 100 ]; do sleep 0.05; n=$((n + 1)); done
  export DISPLAY=":$(head -n1 "$fdfile")"
  export XVFB_PID
  rm -f "$fdfile"
}

stop_xvfb() {
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=
}

# The word size of a Windows program, from the machine field of its PE header: 32 or 64.
pe_bits() {
  local offset machine
  offset=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ')
  [ -n "$offset" ] || return 1
  machine=$(od -An -tx2 -j$((offset + 4)) -N2 "$1" 2>/dev/null | tr -d ' ')
  case "$machine" in
    014c) echo 32 ;;
    8664) echo 64 ;;
    *) return 1 ;;
  esac
}

# The loader a program needs: the 32-bit one for i386 programs, wine64 for the rest.
wine_loader_for() {
  if [ "$(pe_bits "$1")" = 32 ]; then echo "$WINE32_LOADER"; else echo "$WINE_LOADER"; fi
}

# Whether the kernel starts the 32-bit loader at all. Some kernels are built or booted without
# 32-bit emulation; exec then fails with "Exec format error" before Wine runs a line.
wine32_startable() {
  [ -x "$WINE32_LOADER" ] && "$WINE32_LOADER" --version >/dev/null 2>&1
}

# How this machine starts the 32-bit loader: through QEMU user-mode emulation registered with
# binfmt_misc (scripts/install-deps.sh does that where the kernel cannot), or natively.
wine32_way() {
  if grep -qx enabled /proc/sys/fs/binfmt_misc/qemu-i386 2>/dev/null; then
    echo "emulated (QEMU user mode)"
  else
    echo "native"
  fi
}

# A prefix runs 32-bit programs only when wineboot could fill its syswow64.
prefix_has_wow64() {
  [ -f "$1/drive_c/windows/syswow64/kernel32.dll" ] && [ -f "$1/drive_c/windows/syswow64/ntdll.dll" ]
}

# What the template's 32-bit half should be on this machine: "wow64" when the 32-bit loader
# can start, "64" otherwise (no wine32, or a kernel without 32-bit emulation).
wanted_template_kind() {
  if wine32_startable; then echo wow64; else echo 64; fi
}

# Makes the template prefix once (about ten seconds), under a lock so parallel tests wait for it.
# Its registry asks for a virtual desktop: windows get a caption and a menu bar, and a driver
# program shares the desktop with the game. A template made before the 32-bit loader could run
# here lacks its 32-bit half and is made again rather than reused. A prefix that is kept between
# runs (PLIMO_WINE_KEEP=1, the run command's, holding the player's settings) is never remade.
ensure_template() {
  mkdir -p "$(dirname "$PLIMO_WINE_TEMPLATE")"
  (
    flock 9
    kind=$(wanted_template_kind)
    if [ -f "$PLIMO_WINE_TEMPLATE/.ready" ]; then
      [ -n "${PLIMO_WINE_KEEP:-}" ] && exit 0
      [ "$(cat "$PLIMO_WINE_TEMPLATE/.ready")" = "$kind" ] && exit 0
    fi
    rm -rf "$PLIMO_WINE_TEMPLATE"
    start_xvfb
    export WINEPREFIX="$PLIMO_WINE_TEMPLATE"
    "$WINE_LOADER" wineboot -i >/dev/null 2>&1
    "$WINE_LOADER" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    "$WINE_LOADER" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 800x600 /f >/dev/null 2>&1
    "$WINESERVER_BIN" -w
    stop_xvfb
    if [ "$kind" = wow64 ] && ! prefix_has_wow64 "$PLIMO_WINE_TEMPLATE"; then
      echo "ensure_template: the 32-bit loader starts, yet wineboot left syswow64 empty" \
        "in $PLIMO_WINE_TEMPLATE" >&2
      exit 1
    fi
    # Where wineboot cannot finish its 32-bit half, the fonts Wine draws window captions and
    # menus with are among what it leaves out.
    cp -n /usr/share/wine/fonts/* "$PLIMO_WINE_TEMPLATE/drive_c/windows/Fonts/" 2>/dev/null
    echo "$kind" >"$PLIMO_WINE_TEMPLATE/.ready"
  ) 9>"$PLIMO_WINE_TEMPLATE.lock"
}

# Copies the template into a fresh prefix and exports WINEPREFIX.
new_prefix() {
  ensure_template
  WINEPREFIX=$(mktemp -d /tmp/plimo-prefix.XXXXXX)
  cp -a "$PLIMO_WINE_TEMPLATE/." "$WINEPREFIX/"
  rm -f "$WINEPREFIX/.ready"
  export WINEPREFIX
}

# Stops the prefix's wineserver and removes the prefix.
drop_prefix() {
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
    "$WINESERVER_BIN" -k >/dev/null 2>&1
    "$WINESERVER_BIN" -w >/dev/null 2>&1
    rm -rf "$WINEPREFIX"
  fi
}
