#!/usr/bin/env bash
# Fails, naming each file, when a C++ file of the repository differs from what clang-format makes of
# it with the repository's .clang-format. `clang-format -i FILE` mends one.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
differing=()
for f in "${sources[@]}"; do
  clang-format --style=file "$f" | cmp -s - "$f" || differing+=("$f")
done
if [ ${#differing[@]} -gt 0 ]; then
  printf 'Formato diferente do .clang-format: %s\n' "${differing[@]}" >&2
  exit 1
fi
echo "Formato: ${#sources[@]} arquivos conferidos."
