#!/usr/bin/env bash
# Configures and builds into build/ (extra CMake options may follow), the
# benchmarks included: the test suite runs each benchmark program once.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DORVANEL_WERROR=ON -DORVANEL_BUILD_BENCH=ON "$@" >/dev/null
cmake --build build -j"$(nproc)"
