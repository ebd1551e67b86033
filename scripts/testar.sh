#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite twice: in the plain
# build, and again in build-asan under AddressSanitizer and UndefinedBehaviorSanitizer, where any
# report (a leak included) fails the test that caused it.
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
