#!/usr/bin/env bash
# The .deb as a user meets it: apt-get install into a fresh Debian 12 root (scripts/linux/
# raiz-debian.sh), then the installed batch command over the sample invoices, its --version and
# --help, the window started offscreen, the desktop entry and the manual page; then apt-get remove,
# after which none of the package's files is left.
#
#   testar-deb.sh PACOTE.deb PASTA_DE_NOTAS
#
# As root. The root lives in a temporary folder; its mounts live in a mount namespace of their own
# and end with it, and the folder is removed on any exit. Packages that apt downloads are kept in
# /var/cache/extrair-debian-root/apt for the next run.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
cache="${EXTRAIR_DEBIAN_ROOT_CACHE:-/var/cache/extrair-debian-root}"

# Inside the namespace: mount, test, and leave; the mounts vanish with the namespace.
if [ "${1:-}" = "--interno" ]; then
  root=$2 deb=$3 samples=$4
  failures=0
  fail() {
    echo "FALHOU: $*" >&2
    failures=$((failures + 1))
  }
  in_root() {
    env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
      DEBIAN_FRONTEND=noninteractive chroot "$root" "$@" < /dev/null
  }
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev"
  mkdir -p "$cache/apt/archives/partial" "$cache/apt/lists/partial"
  mount --bind "$cache/apt/archives" "$root/var/cache/apt/archives"
  mount --bind "$cache/apt/lists" "$root/var/lib/apt/lists"

  version=$(dpkg-deb -f "$deb" Version)
  cp "$deb" "$root/tmp/"
  cp -r "$samples" "$root/tmp/notas"
  start=$SECONDS
  in_root apt-get -q update > "$root/tmp/apt.log" 2>&1 || {
    tail -n 20 "$root/tmp/apt.log" >&2
    exit 1
  }
  # Without the recommended packages, the dependencies alone must make the programs run.
  in_root apt-get -q install -y --no-install-recommends "/tmp/$(basename "$deb")" \
    >> "$root/tmp/apt.log" 2>&1 || {
    tail -n 20 "$root/tmp/apt.log" >&2
    exit 1
  }
  echo "apt-get update e install: $((SECONDS - start)) s"
  mapfile -t files < <(in_root dpkg-query -L extrair-xml | while read -r f; do
    [ -d "$root$f" ] || echo "$f"
  done)
  [ ${#files[@]} -gt 0 ] || fail "o pacote não instalou nenhum arquivo"

  [ "$(in_root extrair-xml-lote --version)" = "extrair-xml-lote $version" ] ||
    fail "--version não mostra a versão do pacote, $version"
  in_root extrair-xml-lote --help | grep -q '^Uso: extrair-xml-lote' || fail "--help"
  status=0
  in_root extrair-xml-lote /tmp/notas /tmp/relatorio.xlsx > /dev/null 2>&1 || status=$?
  [ "$status" -eq 1 ] || fail "o comando instalado saiu com $status sobre as notas, esperado 1"
  /usr/bin/python3 "$here/../relatorio-com-notas.py" "$root/tmp/relatorio.xlsx" ||
    fail "relatório ilegível ou sem notas"

  # The window keeps running until it is closed: still up after a few seconds, it started.
  status=0
  in_root env QT_QPA_PLATFORM=offscreen timeout 5 extrair-xml > /dev/null 2>&1 || status=$?
  [ "$status" -eq 124 ] || fail "a janela terminou com $status ao abrir"
  # A desktop session's platform, which the package must bring too.
  xcb=$(in_root sh -c 'ls /usr/lib/*/qt6/plugins/platforms/libqxcb.so' 2> /dev/null || true)
  if [ -z "$xcb" ]; then
    fail "falta o plugin xcb do Qt"
  elif in_root ldd "$xcb" | grep -q 'not found'; then
    fail "o plugin xcb do Qt não acha suas bibliotecas"
  fi

  desktop="$root/usr/share/applications/extrair-xml.desktop"
  desktop-file-validate "$desktop" || fail "a entrada da área de trabalho não é válida"
  grep -qx 'Categories=Office;.*' "$desktop" || fail "a entrada não está na categoria Office"
  for icon in 16x16 32x32 48x48 256x256; do
    [ -s "$root/usr/share/icons/hicolor/$icon/apps/extrair-xml.png" ] || fail "falta o ícone $icon"
  done
  manual="$root/usr/share/man/man1/extrair-xml-lote.1.gz"
  page=$(LANG=C.UTF-8 MANWIDTH=80 man --warnings -l "$manual" 2> "$root/tmp/man.log") || true
  grep -q 'extrair-xml-lote' <<< "$page" || fail "a página de manual não se abre"
  [ ! -s "$root/tmp/man.log" ] || fail "a página de manual tem avisos: $(cat "$root/tmp/man.log")"

  in_root apt-get -q remove -y extrair-xml > "$root/tmp/apt.log" 2>&1 || {
    tail -n 20 "$root/tmp/apt.log" >&2
    fail "apt-get remove"
  }
  for f in "${files[@]}"; do
    [ ! -e "$root$f" ] || fail "ficou $f"
  done
  exit $((failures > 0))
fi

[ $# -eq 2 ] || {
  echo "uso: testar-deb.sh PACOTE.deb PASTA_DE_NOTAS" >&2
  exit 2
}
deb=$(realpath "$1")
samples=$(realpath "$2")
start=$SECONDS
work=$(mktemp -d /var/tmp/extrair-deb.XXXXXX)
child=
cleanup() {
  local status=$?
  trap - EXIT INT TERM HUP
  # Killing the namespace's first process ends every process in it and drops its mounts.
  [ -n "$child" ] && kill -KILL "$child" 2> /dev/null && wait "$child" 2> /dev/null
  if awk '{ print $5 }' /proc/self/mountinfo | grep -q "^$work/"; then
    awk '{ print $5 }' /proc/self/mountinfo | grep "^$work/" | sort -r | xargs -r -n1 umount -l
  fi
  if awk '{ print $5 }' /proc/self/mountinfo | grep -q "^$work/"; then
    echo "testar-deb.sh: ainda há montagens em $work; a pasta fica" >&2
  else
    rm -rf --one-file-system "$work"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

bash "$here/raiz-debian.sh" preparar "$work/raiz"
echo "raiz nova: $((SECONDS - start)) s"
# As in raiz-debian.sh: private mounts where the system allows them, else the chroot's own.
propagation=private
unshare --mount --propagation private true 2> /dev/null || propagation=unchanged
timeout 900 unshare --mount --pid --fork --kill-child --propagation "$propagation" \
  bash "$0" --interno "$work/raiz" "$deb" "$samples" &
child=$!
status=0
wait "$child" || status=$?
child=
if [ "$status" -ne 0 ]; then
  echo "pacote .deb: falhou ($status) em $((SECONDS - start)) s" >&2
  exit 1
fi
echo "pacote .deb: instalado, usado e removido em $((SECONDS - start)) s"
