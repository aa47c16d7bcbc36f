# Shared by the Wine test scripts: the Wine environment, a private Xvfb, and the template prefix
# that every test copies so each one starts from a clean registry. Source it; do not run it.

export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko: the program needs neither, and their installers would ask questions.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
export WINE_LOADER=/usr/lib/wine/wine64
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

# Makes the template prefix once (about ten seconds), under a lock so parallel tests wait for it.
# Its registry asks for a virtual desktop: windows get a caption and a menu bar, and a driver
# program shares the desktop with the game.
ensure_template() {
  mkdir -p "$(dirname "$PLIMO_WINE_TEMPLATE")"
  (
    flock 9
    [ -f "$PLIMO_WINE_TEMPLATE/.ready" ] && exit 0
    rm -rf "$PLIMO_WINE_TEMPLATE"
    start_xvfb
    export WINEPREFIX="$PLIMO_WINE_TEMPLATE"
    "$WINE_LOADER" wineboot -i >/dev/null 2>&1
    "$WINE_LOADER" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    "$WINE_LOADER" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 800x600 /f >/dev/null 2>&1
    "$WINESERVER_BIN" -w
    # wineboot cannot finish its 32-bit half here (no wine32), and the fonts Wine draws window
    # captions and menus with are part of what it leaves out.
    cp -n /usr/share/wine/fonts/* "$PLIMO_WINE_TEMPLATE/drive_c/windows/Fonts/" 2>/dev/null
    stop_xvfb
    touch "$PLIMO_WINE_TEMPLATE/.ready"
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
