#!/usr/bin/env bash
# The setup program as a user meets it, in a new wine prefix: a silent installation for the current
# user, one for all users and one into a folder of the user's choice; after each, the installed
# files, the entry in the list of programs, the Start-menu shortcut when there is a window, and
# the installed batch command over the sample invoices; then the entry's own silent uninstall
# command, after which the prefix's drive holds exactly what it held before.
#
#   testar-instalador.sh [--com-janela] SETUP.exe VERSAO PASTA_DE_NOTAS
set -euo pipefail

window=false
if [ "${1:-}" = "--com-janela" ]; then
  window=true
  shift
fi
[ $# -eq 3 ] || {
  echo "uso: testar-instalador.sh [--com-janela] SETUP.exe VERSAO PASTA_DE_NOTAS" >&2
  exit 2
}
here=$(cd "$(dirname "$0")" && pwd)
setup=$(realpath "$1")
version=$2
samples=$(realpath "$3")

key='Software\Microsoft\Windows\CurrentVersion\Uninstall\ExtrairXML'
installed=(extrair-xml-lote.exe extrair-xml.ico desinstalar.exe)
"$window" && installed+=(extrair-xml.exe)

work=$(mktemp -d /var/tmp/extrair-instalador.XXXXXX)
export WINEPREFIX="$work/prefixo" WINEDEBUG=-all
unset DISPLAY
cleanup() {
  wineserver -k 2> /dev/null || true
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FALHOU: $*" >&2
  failures=$((failures + 1))
}

in_wine() {
  timeout 120 wine "$@" < /dev/null
}

# The uninstall key of HIVE into the array entry: value name -> data; false when there is none.
declare -A entry
read_entry() {
  local line name data listing
  entry=()
  listing=$(in_wine reg query "$1\\$key" 2> /dev/null | tr -d '\r') || return 1
  while IFS= read -r line; do
    [[ "$line" =~ ^\ +([A-Za-z]+)\ {2,}(REG_[A-Z_]+)\ {2,}(.*)$ ]] || continue
    name=${BASH_REMATCH[1]} data=${BASH_REMATCH[3]}
    entry[$name]=$data
  done <<< "$listing"
}

windows_variable() {
  in_wine cmd /c echo "%$1%" | tr -d '\r'
}

# What the drive holds, wine's own folders and temporary files aside, and the user's folder for
# programs, which the system keeps for every installation of its kind.
drive_listing() {
  (cd "$WINEPREFIX/drive_c" && find . \( -path ./windows -o -name Temp \) -prune -o -print) |
    grep -vx './users/[^/]*/AppData/Local/Programs' | sort
}

check_mode() {
  local mode=$1 option=$2 hive=$3 other=$4 expected=$5
  local before location folder file quiet uninstaller arguments report status shortcuts
  echo "== $mode"
  before=$(drive_listing)

  in_wine "$setup" /S ${option:+"$option"} || fail "$mode: o instalador terminou com $?"

  read_entry "$other" && fail "$mode: chave de desinstalação também em $other"
  read_entry "$hive" || fail "$mode: sem chave de desinstalação em $hive"
  location=${entry[InstallLocation]:-}
  [ "$location" = "$expected" ] || fail "$mode: instalado em '$location', esperado '$expected'"
  [ "${entry[DisplayName]:-}" = "Extrair XML" ] || fail "$mode: DisplayName"
  [ "${entry[DisplayVersion]:-}" = "$version" ] || fail "$mode: DisplayVersion"
  [ "${entry[DisplayIcon]:-}" = "$location\\extrair-xml.ico" ] || fail "$mode: DisplayIcon"
  [ -n "$location" ] || return 0
  folder=$(winepath -u "$location" 2> /dev/null)
  for file in "${installed[@]}"; do
    [ -f "$folder/$file" ] || fail "$mode: falta $file"
  done

  shortcuts=$(cd "$WINEPREFIX/drive_c" && find . -path '*/Start Menu/*' -name 'Extrair XML.lnk')
  if "$window"; then
    [ -n "$shortcuts" ] || fail "$mode: falta o atalho no menu Iniciar"
  else
    [ -z "$shortcuts" ] || fail "$mode: atalho sem janela: $shortcuts"
  fi

  [ "$(in_wine "$folder/extrair-xml-lote.exe" --version | tr -d '\r')" = \
    "extrair-xml-lote $version" ] || fail "$mode: --version do comando instalado"
  report="$work/relatorio-$mode.xlsx"
  status=0
  in_wine "$folder/extrair-xml-lote.exe" "$samples" "$report" > /dev/null 2>&1 || status=$?
  [ "$status" -eq 1 ] || fail "$mode: o comando instalado saiu com $status sobre as notas, não 1"
  /usr/bin/python3 "$here/../relatorio-com-notas.py" "$report" ||
    fail "$mode: relatório ilegível ou sem notas"

  # What the list of programs runs: "FOLDER\desinstalar.exe" /MODE /S
  quiet=${entry[QuietUninstallString]:-}
  uninstaller=${quiet#\"}
  uninstaller=${uninstaller%%\"*}
  arguments=${quiet##*\" }
  [ "$uninstaller" = "$location\\desinstalar.exe" ] || fail "$mode: QuietUninstallString '$quiet'"
  # shellcheck disable=SC2086 # the entry's arguments, one word each
  in_wine "$(winepath -u "$uninstaller")" $arguments ||
    fail "$mode: o desinstalador terminou com $?"
  # The uninstaller runs on from a copy of itself in the temporary folder; the key goes last.
  local waited=0
  while read_entry "$hive" && [ "$waited" -lt 60 ]; do
    sleep 1
    waited=$((waited + 1))
  done
  read_entry "$hive" && fail "$mode: a chave de desinstalação ficou"
  [ ! -e "$folder" ] || fail "$mode: a pasta ficou: $(ls -A "$folder")"
  [ "$(drive_listing)" = "$before" ] ||
    fail "$mode: ficaram arquivos: $(diff <(echo "$before") <(drive_listing) | grep '^>' || true)"
}

start=$SECONDS
timeout 300 wineboot -i > /dev/null 2>&1 < /dev/null
wineserver -w
# One server for the whole test, rather than one started by each of its many wine calls.
wineserver -p
echo "prefixo novo: $((SECONDS - start)) s"

check_mode "usuario" "" HKCU HKLM "$(windows_variable LOCALAPPDATA)\\Programs\\Extrair XML"
check_mode "todos" /AllUsers HKLM HKCU "$(windows_variable ProgramW6432)\\Extrair XML"
# The folder /D= names wins over the mode's default. (A path without spaces: wine would quote it,
# and NSIS takes /D= unquoted only.)
check_mode "pasta" '/D=C:\ExtrairXML' HKCU HKLM 'C:\ExtrairXML'

if [ "$failures" -gt 0 ]; then
  echo "instalador: $failures falhas" >&2
  exit 1
fi
echo "instalador: instalado, usado e removido três vezes em $((SECONDS - start)) s"
