#!/usr/bin/env bash
# Builds, from the sources, what users install, into pacotes/: the .deb for Debian 12, and for
# Windows the setup program and the portable zip. Release builds of the programs alone, in
# build-pacotes/, apart from the developers' trees.
set -euo pipefail
cd "$(dirname "$0")/.."

# The Windows tools and libraries, and before them every Linux package.
bash scripts/windows/dependencias-windows.sh

jobs=$(nproc)
out="$PWD/pacotes"
linux=build-pacotes/linux
windows=build-pacotes/windows

cmake -S . -B "$linux" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build "$linux" -j "$jobs"
rm -rf "$out"
mkdir -p "$out"
(cd "$linux" && cpack -G DEB -B "$PWD/cpack")
cp "$linux"/cpack/extrair-xml_*.deb "$out/"

cmake -S . -B "$windows" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DMINGW_EXTRA_ROOTS="$(bash scripts/windows/dependencias-windows.sh --prefixos)" \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build "$windows" -j "$jobs" --target instalador-windows pacote-windows
cp "$windows"/extrair-xml-setup.exe "$windows"/extrair-xml-lote-*.zip "$out/"

ls -l "$out"
