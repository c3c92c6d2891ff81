#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through CTest (the
# server suite included), then the whole suite again built with
# AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz targets of
# that same build for a bounded time.  ORVANEL_TESTES=rapidos stops after the first
# run (for a quick check while working).
set -euo pipefail
cd "$(dirname "$0")/.."
inicio=$SECONDS
bash scripts/deps.sh
bash scripts/build.sh
situacao=0
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 300) || situacao=$?
# the tests that were skipped, each with its reason (CTest keeps them in its log)
bash scripts/testes_pulados.sh build
echo "testes: suíte em $((SECONDS - inicio)) s"
[ "$situacao" = 0 ] || exit "$situacao"
if [ "${ORVANEL_TESTES:-}" = rapidos ]; then exit 0; fi
bash scripts/sanitizers.sh
echo "testes: suíte e suíte com sanitizadores em $((SECONDS - inicio)) s"
bash scripts/fuzz.sh "${ORVANEL_FUZZ_SEGUNDOS:-30}"
echo "testes: tudo em $((SECONDS - inicio)) s"
