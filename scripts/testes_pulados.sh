#!/usr/bin/env bash
# Lists the tests of the last CTest run that were skipped, each with the
# reason it gave (GTEST_SKIP), read from CTest's log of that run:
#   scripts/testes_pulados.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
log=${1:-build}/Testing/Temporary/LastTest.log
[ -f "$log" ] || exit 0
awk '
  # "12/103 Test: test_core_parte3" opens the output of one CTest test
  /^[0-9]+\/[0-9]+ Test: / { motivo = ""; lendo = 0; next }
  # gtest: "file.cpp:12: Skipped", then the reason, then "[  SKIPPED ] Suite.Name (0 ms)"
  /: Skipped$/ { lendo = 1; motivo = ""; next }
  /^\[  SKIPPED \] [^ ]+ \(/ {
    teste = $4
    if (!(teste in visto)) {
      visto[teste] = 1
      gsub(/[[:space:]]+$/, "", motivo)
      linhas[++n] = "  " teste (motivo != "" ? ": " motivo : "")
    }
    lendo = 0; next
  }
  lendo && NF { motivo = (motivo == "" ? $0 : motivo " " $0) }
  END {
    if (n == 0) exit
    print "testes pulados: " n
    for (i = 1; i <= n; ++i) print linhas[i]
  }
' "$log"
