#!/usr/bin/env bash
# Builds the fuzz targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for a bounded time over a corpus
# seeded with the shared real files and the tests' fixtures.  A crash stops
# the script with its input left in build-fuzz/falhas/.
#   scripts/fuzz.sh [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
segundos=${1:-60}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -O1"
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=None -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$flags" -DORVANEL_BUILD_TESTS=OFF -DORVANEL_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_todos >/dev/null
shared=../shared/data
semente() { # target -> seed files
  case "$1" in
    fuzz_ofx) ls "$shared"/ofx/* tests/data/ofx/* 2>/dev/null || true ;;
    fuzz_ini) ls tests/data/*.ini tests/data/ini/* 2>/dev/null || true ;;
    fuzz_retorno) ls "$shared"/cnab/retorno/* 2>/dev/null || true ;;
    fuzz_tabela) ls tests/data/tabelas/* 2>/dev/null || true ;;
    *) ;;
  esac
}
mkdir -p build-fuzz/falhas
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
for alvo in build-fuzz/tests/fuzz/fuzz_*; do
  [ -f "$alvo" ] && [ -x "$alvo" ] || continue
  nome=$(basename "$alvo")
  corpus=build-fuzz/corpus/$nome
  mkdir -p "$corpus"
  while read -r f; do [ -f "$f" ] && cp -n "$f" "$corpus/" 2>/dev/null || true; done < <(semente "$nome")
  echo "fuzz: $nome por ${segundos}s"
  "$alvo" -max_total_time="$segundos" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix=build-fuzz/falhas/"$nome"- "$corpus" 2>build-fuzz/"$nome".log \
    || { tail -40 build-fuzz/"$nome".log; echo "fuzz: $nome falhou"; exit 1; }
  grep -E "stat::number_of_executed_units" build-fuzz/"$nome".log | sed "s/^/$nome: /" || true
done
echo "fuzz: sem falhas"
