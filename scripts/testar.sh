#!/usr/bin/env bash
# Installs what is missing, builds and runs every test, leg by leg:
#   formato  the C++ files as the repository's .clang-format writes them
#   linux    the whole suite in build
#   asan     the same suite in build-asan under AddressSanitizer and UndefinedBehaviorSanitizer,
#            where any report (a leak included) fails the test that caused it
#   tsan     the run's tests in build-tsan under ThreadSanitizer, where any report fails
#   windows  the Windows programs cross-built in build-win and tested under wine, then compared
#            with the Linux batch command report by report
#   pacotes  the .deb and the setup program, each installed, run and removed
# With no argument every leg runs, in that order; with names, just those legs. Every configure,
# build and test run holds /tmp/extrair-build.lock, so that two of them never share the machine's
# cores (do not call this script while holding that lock).
set -euo pipefail
cd "$(dirname "$0")/.."

all_legs=(formato linux asan tsan windows pacotes)
legs=("$@")
[ ${#legs[@]} -gt 0 ] || legs=("${all_legs[@]}")
for leg in "${legs[@]}"; do
  case " ${all_legs[*]} " in
    *" $leg "*) ;;
    *) echo "Etapa desconhecida: $leg (use: ${all_legs[*]})" >&2; exit 3 ;;
  esac
done

bash scripts/dependencias.sh

jobs=$(nproc)
locked() {
  flock /tmp/extrair-build.lock "$@"
}

build_linux() {
  locked cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEXTRAIR_WERROR=ON
  locked cmake --build build -j "$jobs"
}

build_windows() {
  bash scripts/windows/dependencias-windows.sh
  locked cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DMINGW_EXTRA_ROOTS="$(bash scripts/windows/dependencias-windows.sh --prefixos)" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEXTRAIR_WERROR=ON
  locked cmake --build build-win -j "$jobs"
}

leg_formato() {
  bash scripts/verificar-formato.sh
}

leg_linux() {
  build_linux
  QT_QPA_PLATFORM=offscreen locked ctest --test-dir build --output-on-failure -j "$jobs"
}

leg_asan() {
  locked cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEXTRAIR_SANITIZE=ON \
    -DEXTRAIR_WERROR=ON
  locked cmake --build build-asan -j "$jobs"
  ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  QT_QPA_PLATFORM=offscreen \
    locked ctest --test-dir build-asan --output-on-failure -j "$jobs"
}

# The run's files are parsed on worker threads, and a save writes its sheets on two: the run's
# tests and the spreadsheet's under ThreadSanitizer.
leg_tsan() {
  locked cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEXTRAIR_TSAN=ON \
    -DEXTRAIR_WERROR=ON
  locked cmake --build build-tsan -j "$jobs" --target run_tests sheet_tests
  for suite in run sheet; do
    TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp" \
      locked ctest --test-dir "build-tsan/tests/$suite" --output-on-failure -j "$jobs"
  done
}

# The batch command, the native window and every suite that needs neither Qt nor the Linux-only
# tools, run under wine (the window on Xvfb); then the Windows and the Linux command over the same
# folders, report against report.
leg_windows() {
  local start=$SECONDS
  build_linux
  build_windows
  # shellcheck source=windows/wine.sh
  source scripts/windows/wine.sh
  # The window's tests need a display, which wine's services must know from their start.
  trap 'wine_down; display_down' EXIT
  display_up
  wine_up
  # Now and then wine fails to start a program at all (a test "fails" in 0.02 s with no output,
  # and passes in hundreds of runs after): what failed runs once more, alone, and must pass then.
  if ! locked ctest --test-dir build-win --output-on-failure -j "$jobs" --timeout 120; then
    echo "Windows: os testes que falharam, de novo"
    locked ctest --test-dir build-win --output-on-failure --timeout 120 --rerun-failed
  fi
  local corpus=build-win/comparacao/corpus-1000
  rm -rf "$corpus"
  build/bench/gerar-corpus-nfe --semente 11 "$corpus" 1000 > /dev/null
  local folder
  for folder in "$(cd ../shared/nfe-samples 2>/dev/null && pwd || true)" "$PWD/$corpus"; do
    [ -n "$folder" ] || continue
    locked /usr/bin/python3 scripts/windows/comparar-relatorios.py build/app/extrair-xml-lote \
      build-win/app/extrair-xml-lote.exe "$(command -v wine)" "$folder" \
      "$PWD/build-win/comparacao/relatorios-$(basename "$folder")"
  done
  wine_down
  display_down
  trap - EXIT
  echo "Windows: $((SECONDS - start)) s"
}

# The packages as users install them: the .deb into a fresh Debian 12 root, the setup program into
# a new wine prefix; each is installed, run over the sample invoices and removed.
leg_pacotes() {
  local start=$SECONDS
  build_linux
  build_windows
  rm -rf build/cpack
  (cd build && locked cpack -G DEB -B "$PWD/cpack" > /dev/null)
  local samples=../shared/nfe-samples
  bash scripts/linux/testar-deb.sh build/cpack/extrair-xml_*.deb "$samples"
  local window=()
  [ -f build-win/app/extrair-xml.exe ] && window=(--com-janela)
  local version
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-win/CMakeCache.txt)
  bash scripts/windows/testar-instalador.sh "${window[@]}" build-win/extrair-xml-setup.exe \
    "$version" "$samples"
  echo "Pacotes: $((SECONDS - start)) s"
}

for leg in "${legs[@]}"; do
  "leg_$leg"
done
