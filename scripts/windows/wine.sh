# Sourced by the scripts that run Windows programs under wine: wine_up starts one persistent wine
# server and wine's own services before any test runs, wine_down stops them.
#
# Services first started by a test inherit ctest's output pipe, and ctest then waits for them to
# exit, which a persistent server's services never do; started here, they belong to no test.

export WINEDEBUG=-all
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine-extrair}"
unset DISPLAY

wine_up() {
  wineboot -u </dev/null >/dev/null 2>&1
  wineserver -w
  wineserver -p
  wine wineboot </dev/null >/dev/null 2>&1
  # Until RpcSs runs, whatever needs it waits seconds per call.
  local waited=0
  until wine sc query RpcSs 2>/dev/null | grep -q RUNNING; do
    if [ "$waited" -ge 60 ]; then
      echo "wine: o serviço RpcSs não iniciou em 60 s" >&2
      return 1
    fi
    sleep 1
    waited=$((waited + 1))
  done
}

wine_down() {
  wineserver -k 2>/dev/null || true
}

# A virtual X display for the Windows window and its tests: start it before wine_up, so that
# wine's services know the display too.
display_up() {
  local numbers
  numbers=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$numbers" >/dev/null 2>&1 &
  EXTRAIR_XVFB_PID=$!
  local waited=0
  until [ -s "$numbers" ]; do
    if [ "$waited" -ge 100 ]; then
      echo "Xvfb: o display não iniciou em 10 s" >&2
      rm -f "$numbers"
      return 1
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  export DISPLAY=":$(head -n1 "$numbers")"
  rm -f "$numbers"
}

display_down() {
  if [ -n "${EXTRAIR_XVFB_PID:-}" ]; then
    kill "$EXTRAIR_XVFB_PID" 2>/dev/null || true
    wait "$EXTRAIR_XVFB_PID" 2>/dev/null || true
    EXTRAIR_XVFB_PID=""
  fi
  unset DISPLAY
}
