#!/usr/bin/env bash
# Installs what is missing; builds the program, the database tool and the
# benchmark programs as users get them (build/, the build the run command
# uses) and runs each benchmark program once on small databases; then builds
# every test with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/) and runs the whole suite there through CTest (the server suite
# included), and the fuzz targets of that same build for a bounded time.  At
# the end it prints the time of each stage.
#   ORVANEL_TESTES=rapidos      a quick check instead: the suite built in build/
#                               as the program is (no sanitizers), then the
#                               benchmarks once each
#   ORVANEL_FUZZ_SEGUNDOS=N     seconds each fuzz target runs (default: from the cores)
set -euo pipefail
cd "$(dirname "$0")/.."
nucleos=$(nproc)
inicio=$SECONDS
etapas=()
resumo() {
  [ ${#etapas[@]} -gt 0 ] || return 0
  echo
  echo "testes: tempo de cada etapa ($nucleos núcleos)"
  printf '  %s\n' "${etapas[@]}"
  printf '  %-34s %6d s\n' "total" $((SECONDS - inicio))
}
trap resumo EXIT
# etapa NAME COMMAND...: runs one stage and keeps its time (and its failure)
etapa() {
  local nome=$1 t=$SECONDS rc=0
  shift
  "$@" || rc=$?
  etapas+=("$(printf '%-34s %6d s' "$nome" $((SECONDS - t)))$([ "$rc" = 0 ] || echo "  falhou ($rc)")")
  return "$rc"
}
# A test process spends much of its time off the processor (the embedded
# engine's threads handing work to each other, the kernel mapping and
# unmapping memory, child processes starting): two more processes than cores
# keep the cores busy.
suite() { # build-folder timeout [ctest options]
  local pasta=$1 limite=$2
  shift 2
  (cd "$pasta" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$((nucleos + 2))" --timeout "$limite" "$@")
}

etapa "dependências" bash scripts/deps.sh
if [ "${ORVANEL_TESTES:-}" = rapidos ]; then
  etapa "compilação (Release)" bash scripts/build.sh
  situacao=0
  etapa "suíte (Release)" suite build 300 -LE bench || situacao=$?
  bash scripts/testes_pulados.sh build
  etapa "benchmarks (uma vez cada)" suite build 300 -L bench || situacao=$?
  exit "$situacao"
fi
# The suite runs once, in the sanitizer build: every test is checked there for
# memory faults and undefined behaviour as well.  build/ gets what users run
# and what is measured (the program, the database tool, the benchmarks),
# compiled by the compiler and options of the program.
etapa "compilação (programa, benchmarks)" env ORVANEL_ALVOS="orvanel orvanel_criar_banco bancadas" bash scripts/build.sh
etapa "benchmarks (uma vez cada)" suite build 300 -L 'bench|programa'
etapa "compilação (sanitizadores)" bash scripts/build_asan.sh
situacao=0
# (the build is done by now: sanitizers.sh finds nothing left to compile)
etapa "suíte (sanitizadores)" bash scripts/sanitizers.sh || situacao=$?
# the tests that were skipped, each with its reason (CTest keeps them in the log
# of its last run)
bash scripts/testes_pulados.sh build-asan
[ "$situacao" = 0 ] || exit "$situacao"
# Every fuzz target runs at once, one process each: on fewer cores each gets
# longer, so that each has about fifteen seconds of a core at least.
alvos_fuzz=$(find build-asan/tests/fuzz -maxdepth 1 -name 'fuzz_*' -type f -perm -u+x | wc -l)
segundos=$(( (alvos_fuzz * 15 + nucleos - 1) / nucleos ))
[ "$segundos" -ge 30 ] || segundos=30
etapa "fuzz" bash scripts/fuzz.sh "${ORVANEL_FUZZ_SEGUNDOS:-$segundos}"
