#!/usr/bin/env bash
# Configures and builds into build-asan/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer: the whole test suite and the libFuzzer targets
# share this one build (the readers the fuzz targets explore carry libFuzzer's
# coverage hooks, which do nothing outside a fuzz target; the rest of the code
# goes without them, see the top CMakeLists.txt).  The code is built at -O1 (the test
# programs' own code at -O0): at -O0 the instrumented data layer made the
# suite take half as long again, far more than -O1 adds to the build.  Only
# what the suite and the fuzzing run is built here: no benchmarks, and no
# second copy of the program or of the database tool.
#   scripts/build_asan.sh [cmake --build options, e.g. --target fuzz_todos]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache.sh
source scripts/gerador.sh
gerador build-asan
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -O1 -gline-tables-only"
cmake -S . -B build-asan "${gerador_opcoes[@]}" -DCMAKE_BUILD_TYPE=None -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DORVANEL_FUZZ=ON -DORVANEL_WERROR=ON \
  -DORVANEL_BUILD_BENCH=OFF -DORVANEL_BUILD_PROGRAM=OFF "${ccache_opcoes[@]}" >/dev/null
# (two jobs more than cores, as in scripts/build.sh)
cmake --build build-asan -j"${ORVANEL_JOBS:-$(($(nproc) + 2))}" "$@"
