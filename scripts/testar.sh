#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite twice: in the plain
# build, and again in build-asan under AddressSanitizer and UndefinedBehaviorSanitizer, where any
# report (a leak included) fails the test that caused it; then the Windows leg and the packages.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/dependencias.sh

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEXTRAIR_WERROR=ON
cmake --build build -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEXTRAIR_SANITIZE=ON -DEXTRAIR_WERROR=ON
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
QT_QPA_PLATFORM=offscreen \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

# The Windows leg: the batch command, the native window and every suite that needs neither Qt nor
# the Linux-only tools, cross-built with MinGW-w64 and run under wine (the window on Xvfb); then
# the Windows and the Linux command over the same folders, report against report.
windows_start=$SECONDS
bash scripts/windows/dependencias-windows.sh
cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DMINGW_EXTRA_ROOTS="$(bash scripts/windows/dependencias-windows.sh --prefixos)" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEXTRAIR_WERROR=ON
cmake --build build-win -j "$jobs"
# shellcheck source=windows/wine.sh
source scripts/windows/wine.sh
# The window's tests need a display, which wine's services must know from their start.
trap 'wine_down; display_down' EXIT
display_up
wine_up
ctest --test-dir build-win --output-on-failure -j "$jobs" --timeout 120
corpus=build-win/comparacao/corpus-1000
rm -rf "$corpus"
build/bench/gerar-corpus-nfe --semente 11 "$corpus" 1000 > /dev/null
for folder in "$(cd ../shared/nfe-samples 2>/dev/null && pwd || true)" "$PWD/$corpus"; do
  [ -n "$folder" ] || continue
  /usr/bin/python3 scripts/windows/comparar-relatorios.py build/app/extrair-xml-lote \
    build-win/app/extrair-xml-lote.exe "$(command -v wine)" "$folder" \
    "$PWD/build-win/comparacao/relatorios-$(basename "$folder")"
done
wine_down
display_down
trap - EXIT
echo "Windows: $((SECONDS - windows_start)) s"

# The packages as users install them: the .deb into a fresh Debian 12 root, the setup program into
# a new wine prefix; each is installed, run over the sample invoices and removed.
packages_start=$SECONDS
rm -rf build/cpack
(cd build && cpack -G DEB -B "$PWD/cpack" > /dev/null)
samples=../shared/nfe-samples
bash scripts/linux/testar-deb.sh build/cpack/extrair-xml_*.deb "$samples"
window=()
[ -f build-win/app/extrair-xml.exe ] && window=(--com-janela)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-win/CMakeCache.txt)
bash scripts/windows/testar-instalador.sh "${window[@]}" build-win/extrair-xml-setup.exe \
  "$version" "$samples"
echo "Pacotes: $((SECONDS - packages_start)) s"
