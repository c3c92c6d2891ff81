#!/usr/bin/env bash
# Configures and builds into build/ (extra CMake options may follow), the
# benchmarks included: the test suite runs each benchmark program once.  This
# is the one configure line of build/: scripts/run.sh and scripts/test.sh
# both build through this script, so running one after the other never
# configures build/ differently and never compiles everything again.
#   ORVANEL_ALVOS="orvanel orvanel_criar_banco"  builds only those targets
#   ORVANEL_JOBS=4                               parallel jobs (default: two more than
#                                                the cores, which a compiler loading its
#                                                precompiled header leaves half idle)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache.sh
source scripts/gerador.sh
gerador build
cmake -S . -B build "${gerador_opcoes[@]}" -DCMAKE_BUILD_TYPE=Release -DORVANEL_WERROR=ON -DORVANEL_BUILD_BENCH=ON "${ccache_opcoes[@]}" "$@" >/dev/null
alvos=()
for alvo in ${ORVANEL_ALVOS:-}; do alvos+=(--target "$alvo"); done
cmake --build build -j"${ORVANEL_JOBS:-$(($(nproc) + 2))}" "${alvos[@]}"
