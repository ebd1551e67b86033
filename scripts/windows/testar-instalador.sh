#!/usr/bin/env bash
# The setup program as a user meets it, in a new wine prefix: refused on a Windows older than 10
# version 1903 (wine's default, Windows 7); then, on Windows 10, a silent installation for the
# current user, one for all users and one into a folder of the user's choice; after each, the
# installed files, the entry in the list of programs, the Start-menu shortcut when there is a
# window, and the installed batch command over the sample invoices; then the entry's own silent
# uninstall command, after which the prefix's drive holds exactly what it held before, the
# uninstaller's temporary copy gone too. Last, an update after an installation into a folder of
# the user's choice goes to that folder, and neither an installation nor an uninstallation touches
# anything while the installed batch command runs.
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
  [ ! -s "$work/leitor.pid" ] || kill "$(cat "$work/leitor.pid")" 2> /dev/null || true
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

# What the drive holds, wine's own folders and temporary files aside.
drive_listing() {
  (cd "$WINEPREFIX/drive_c" && find . \( -path ./windows -o -name Temp \) -prune -o -print) | sort
}

# The entry's own silent uninstall command, as the list of programs runs it:
# "FOLDER\desinstalar.exe" /MODE /S. The uninstaller runs on from a copy of itself in the temporary
# folder, and the command returns at once; this waits up to 30 s for the entry to go.
uninstall() {
  local label=$1 hive=$2 quiet uninstaller arguments
  quiet=${entry[QuietUninstallString]:-}
  uninstaller=${quiet#\"}
  uninstaller=${uninstaller%%\"*}
  arguments=${quiet##*\" }
  [ "$uninstaller" = "${entry[InstallLocation]:-}\\desinstalar.exe" ] ||
    fail "$label: QuietUninstallString '$quiet'"
  # shellcheck disable=SC2086 # the entry's arguments, one word each
  in_wine "$(winepath -u "$uninstaller")" $arguments ||
    fail "$label: o desinstalador terminou com $?"
  local waited=0
  while read_entry "$hive" && [ "$waited" -lt 30 ]; do
    sleep 1
    waited=$((waited + 1))
  done
}

# The uninstaller's copies in the temporary folders, which must go within 30 s of its end.
check_no_uninstaller_copy() {
  local label=$1 waited=0 copies
  copies=$(find "$WINEPREFIX/drive_c" -path '*/Temp/~nsu*')
  while [ -n "$copies" ] && [ "$waited" -lt 30 ]; do
    sleep 1
    waited=$((waited + 1))
    copies=$(find "$WINEPREFIX/drive_c" -path '*/Temp/~nsu*')
  done
  [ -z "$copies" ] || fail "$label: a cópia temporária do desinstalador ficou: $copies"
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

  uninstall "$mode" "$hive"
  read_entry "$hive" && fail "$mode: a chave de desinstalação ficou"
  [ ! -e "$folder" ] || fail "$mode: a pasta ficou: $(ls -A "$folder")"
  [ "$(drive_listing)" = "$before" ] ||
    fail "$mode: ficaram arquivos: $(diff <(echo "$before") <(drive_listing) | grep '^>' || true)"
  check_no_uninstaller_copy "$mode"
}

# Starts the installed batch command of FOLDER and returns once it runs: it writes a line for each
# of many refused files to a pipe that nobody reads, and blocks when the pipe is full, until
# release_program ends the reader. Its Linux process maps the program's file while it runs.
hold_program() {
  local program="$1/extrair-xml-lote.exe" waited=0 index
  rm -f "$work/leitor.pid"
  if [ ! -d "$work/recusadas" ]; then
    mkdir "$work/recusadas"
    for index in $(seq 3000); do
      echo "não é XML" > "$work/recusadas/arquivo-que-nao-e-uma-nota-fiscal-$index.xml"
    done
  fi
  timeout 300 wine "$program" "$work/recusadas" "$work/recusadas.xlsx" 2>&1 > /dev/null < /dev/null |
    {
      echo "$BASHPID" > "$work/leitor.pid"
      exec sleep 300
    } &
  until [ -s "$work/leitor.pid" ] && grep -qsF "$program" /proc/[0-9]*/maps; do
    [ "$waited" -lt 100 ] || {
      fail "o comando instalado não iniciou"
      return 0
    }
    sleep 0.2
    waited=$((waited + 1))
  done
}

release_program() {
  kill "$(cat "$work/leitor.pid")" 2> /dev/null || true
  wait
}

# An update goes where the earlier installation went, and nothing is replaced or removed while a
# program of the installation runs.
check_update_and_running() {
  local label="atualização" before folder fingerprint status default
  echo "== $label"
  before=$(drive_listing)
  folder="$WINEPREFIX/drive_c/ExtrairXML"
  default="$(windows_variable LOCALAPPDATA)\\Programs\\Extrair XML"

  in_wine "$setup" /S '/D=C:\ExtrairXML' || fail "$label: a instalação com /D= terminou com $?"
  in_wine "$setup" /S || fail "$label: a segunda instalação terminou com $?"
  read_entry HKCU || fail "$label: sem chave de desinstalação"
  [ "${entry[InstallLocation]:-}" = 'C:\ExtrairXML' ] ||
    fail "$label: a segunda instalação foi para '${entry[InstallLocation]:-}', não C:\\ExtrairXML"
  [ ! -e "$(winepath -u "$default")" ] || fail "$label: uma segunda cópia em $default"

  hold_program "$folder"
  fingerprint=$(md5sum "$folder/extrair-xml-lote.exe")
  status=0
  in_wine "$setup" /S || status=$?
  [ "$status" -ne 0 ] || fail "$label: instalou com o comando aberto e terminou com 0"
  [ "$(md5sum "$folder/extrair-xml-lote.exe")" = "$fingerprint" ] ||
    fail "$label: o programa aberto foi alterado"

  read_entry HKCU || true
  uninstall "$label (aberto)" HKCU
  read_entry HKCU || fail "$label: desinstalou com o comando aberto: a chave foi removida"
  [ -f "$folder/extrair-xml-lote.exe" ] || fail "$label: a desinstalação removeu o comando aberto"
  if "$window" && [ -z "$(find "$WINEPREFIX/drive_c" -path '*/Start Menu/*' -name 'Extrair XML.lnk')" ]; then
    fail "$label: a desinstalação removeu o atalho com o comando aberto"
  fi
  release_program
  check_no_uninstaller_copy "$label (aberto)"

  read_entry HKCU || true
  uninstall "$label" HKCU
  read_entry HKCU && fail "$label: a chave de desinstalação ficou"
  [ "$(drive_listing)" = "$before" ] ||
    fail "$label: ficaram arquivos: $(diff <(echo "$before") <(drive_listing) | grep '^>' || true)"
  check_no_uninstaller_copy "$label"
}

start=$SECONDS
timeout 300 wineboot -i > /dev/null 2>&1 < /dev/null
wineserver -w
# One server for the whole test, rather than one started by each of its many wine calls.
wineserver -p
echo "prefixo novo: $((SECONDS - start)) s"

echo "== Windows 7"
before=$(drive_listing)
status=0
in_wine "$setup" /S || status=$?
[ "$status" -ne 0 ] || fail "Windows 7: o instalador terminou com 0"
read_entry HKCU && fail "Windows 7: chave de desinstalação em HKCU"
read_entry HKLM && fail "Windows 7: chave de desinstalação em HKLM"
[ "$(drive_listing)" = "$before" ] || fail "Windows 7: o instalador deixou arquivos"
in_wine winecfg -v win10

check_mode "usuario" "" HKCU HKLM "$(windows_variable LOCALAPPDATA)\\Programs\\Extrair XML"
check_mode "todos" /AllUsers HKLM HKCU "$(windows_variable ProgramW6432)\\Extrair XML"
# The folder /D= names wins over the mode's default. (A path without spaces: wine would quote it,
# and NSIS takes /D= unquoted only.)
check_mode "pasta" '/D=C:\ExtrairXML' HKCU HKLM 'C:\ExtrairXML'
check_update_and_running

if [ "$failures" -gt 0 ]; then
  echo "instalador: $failures falhas" >&2
  exit 1
fi
echo "instalador: recusado no Windows 7; instalado, usado e removido quatro vezes em $((SECONDS - start)) s"
