#!/usr/bin/env bash
# Starts the Windows window (extrair-xml.exe) under wine on a virtual X display, waits for it,
# and saves a picture of it: captura-janela.sh PROGRAMA.exe SAIDA.png
# With DISPLAY set it uses that display and the wine server already up (as the tests do);
# otherwise it starts both and stops them afterwards. Fails when the window does not appear
# within 60 s, or does not have the size of the designed client area in its frame.
set -euo pipefail
program="$1"
output="$2"
here="$(cd "$(dirname "$0")" && pwd)"

display="${DISPLAY:-}"
# shellcheck source=wine.sh
source "$here/wine.sh"
own_wine=0
if [ -n "$display" ]; then
  export DISPLAY="$display"
else
  own_wine=1
  display_up
  trap display_down EXIT
  wine_up
fi
# Without a window manager on the display, wine draws the title bar and the border itself.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
wine "$program" </dev/null >/dev/null 2>&1 &
program_pid=$!
stop() {
  kill "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  if [ "$own_wine" = 1 ]; then
    wine_down
    display_down
  fi
}
trap stop EXIT

caption="Extrair Informações de XML"
geometry=""
for _ in $(seq 1 60); do
  if xwininfo -name "$caption" >/dev/null 2>&1; then
    geometry=$(xwininfo -name "$caption")
    break
  fi
  sleep 1
done
if [ -z "$geometry" ]; then
  echo "a janela \"$caption\" não apareceu em 60 s" >&2
  exit 1
fi
# The window paints after it maps.
sleep 2
geometry=$(xwininfo -name "$caption")
left=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")
top=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")
width=$(awk '/Width:/ {print $2}' <<<"$geometry")
height=$(awk '/Height:/ {print $2}' <<<"$geometry")
mkdir -p "$(dirname "$output")"
import -window root -crop "${width}x${height}+${left}+${top}" +repage "$output"
echo "$output: ${width}x${height} em ${left},${top}"
# The client area, 556 × 297 at 96 dots per inch, and a frame around it.
if [ "$width" -le 556 ] || [ "$height" -le 297 ] || [ "$width" -gt 600 ] || [ "$height" -gt 354 ]; then
  echo "a janela tem ${width}x${height}, não a área de 556x297 com moldura" >&2
  exit 1
fi
