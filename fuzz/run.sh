#!/usr/bin/env bash
# Builds the fuzz target with clang and runs it on one core, seeded with the sample invoices.
#   bash fuzz/run.sh [SECONDS]      (default 1800)
# The corpus grows in build-fuzz/corpus and carries over to the next run; inputs that break a
# property land in build-fuzz/artifacts. Keep a minimised crash as a regression fixture with
#   build-fuzz/fuzz/extrair_fuzz -minimize_crash=1 -runs=10000 build-fuzz/artifacts/crash-...
# and copy the result into fuzz/regressions/, which tests/hostile runs through the same pipeline.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-1800}

bash scripts/dependencias.sh
# The fuzzer alone needs clang and its runtimes.
missing=()
for p in clang libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

build=build-fuzz
samples=${EXTRAIR_SAMPLES_DIR:-$PWD/../shared/nfe-samples}
lock=/tmp/extrair-build.lock

CC=clang CXX=clang++ flock "$lock" cmake -S . -B "$build" -DEXTRAIR_FUZZ=ON \
  -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
flock "$lock" cmake --build "$build" --target extrair_fuzz -j 2

mkdir -p "$build/corpus" "$build/artifacts" "$build/logs"
if [ -d "$samples" ]; then
  cp "$samples"/*.xml "$build/corpus/"
else
  echo "No sample invoices at $samples: the corpus starts from what $build/corpus holds." >&2
fi

# One job, one worker: the machine's other core stays free for builds.
cd "$build/logs"
exec ../fuzz/extrair_fuzz -jobs=1 -workers=1 -max_total_time="$seconds" -max_len=131072 \
  -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -dict=../../fuzz/invoice.dict -artifact_prefix=../artifacts/ ../corpus
