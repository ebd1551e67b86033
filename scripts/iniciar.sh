#!/usr/bin/env bash
# Installs what is missing, builds the program and starts its window.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/dependencias.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEXTRAIR_WERROR=ON
cmake --build build -j "$(nproc)" --target extrair-xml extrair-xml-lote
exec build/app/extrair-xml
