#!/usr/bin/env bash
# Builds the fuzz targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/, shared with the sanitizer suite),
# and runs each for a bounded time over a corpus
# seeded with the shared real files and the tests' fixtures.  A crash stops
# the script with its input left in build-asan/fuzz/falhas/.
#   scripts/fuzz.sh [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
segundos=${1:-60}
# the fuzz targets live in the sanitizer build (built there when missing)
bash scripts/build_asan.sh --target fuzz_todos >/dev/null
shared=../shared/data
semente() { # target -> seed files
  case "$1" in
    fuzz_ofx) ls "$shared"/ofx/* tests/data/ofx/* 2>/dev/null || true ;;
    fuzz_ini) ls tests/data/*.ini tests/data/ini/* 2>/dev/null || true ;;
    *) ;;
  esac
}
# The return reader's target takes its layout from the first byte of the input
# (bits 3 and up: the index in its list of layouts; bits 0 and 1: registered
# and rejected titles read too).  Each real return file is seeded once for
# each layout of its bank (positions 77-79 of a CNAB 400 header, 1-3 of a
# CNAB 240 line), prefixed with that layout's byte.
layouts_retorno=(033-101 356-57 356-20 409-06 409-20 399-REG 399-CNR 341-109 021-01 237-09 001-18-7 389-03 001-11-7
  104-SIGCB-SR 999-XX)
sementes_retorno() { # corpus-folder
  local f nome linha banco i byte
  for f in "$shared"/cnab/retorno/*; do
    [ -f "$f" ] || continue
    nome=$(basename "$f")
    rm -f "$1/$nome" # a copy of an older run, read without its layout byte
    linha=$(head -c 1000 "$f" | head -n 1 | tr -d '\r\n')
    if [ "${#linha}" -ge 400 ]; then banco=${linha:76:3}; else banco=${linha:0:3}; fi
    for i in "${!layouts_retorno[@]}"; do
      [ "${layouts_retorno[$i]:0:3}" = "$banco" ] || continue
      byte=$(( (i << 3) | 3 ))
      { printf "\\$(printf '%03o' "$byte")"; cat "$f"; } >"$1/$nome.${layouts_retorno[$i]}"
    done
  done
}
# an INI of about 800 kB: many company sections, and one section of many keys
secoes_grandes() {
  awk 'BEGIN { printf "[Dados]\r\nQtde_Empresas=12000\r\n";
               for (i = 1; i <= 12000; i++) printf "[Empresa_%d]\r\nTX_FANTASIA=Loja %d\r\nValor=1,00\r\n", i, i;
               printf "[Chaves]\r\n"; for (i = 1; i <= 12000; i++) printf "k%d=%d\r\n", i, i }' >"$1"
}
# small seeds written here for the readers without sample files
sementes_geradas() { # target corpus-folder
  case "$1" in
    fuzz_tabela)
      printf 'ID\tTX_NOME\tVL_VALOR\tDT_DATA\r\n1\tJOSÉ\t1234,50\t31/12/2024\r\n2\t\t\t\r\n' >"$2/tabela1.txt"
      printf 'tx_nome\tOUTRA\tID\r\nMARIA\tx\t7\r\n' >"$2/tabela2.txt" ;;
    fuzz_prestacao)
      printf '[Dados]\r\nPeriodo=01/2024 a 03/2024\r\nQtde_Empresas=2\r\n[Empresa_1]\r\nTX_FANTASIA=Loja Um\r\nCNPJ=11.222.333/0001-81\r\nValor=1234,56\r\n[Empresa_2]\r\nTX_FANTASIA=Loja Dois\r\nCNPJ=11222333000181\r\nValor=1.234,56\r\n' >"$2/prestacao.ini"
      # a count of two billion with one far section
      printf '[Dados]\r\nQtde_Empresas=2000000000\r\n[Empresa_2000000000]\r\nTX_FANTASIA=Z\r\nValor=9,00\r\n' >"$2/contagem.ini"
      secoes_grandes "$2/muitas.ini" ;;
    fuzz_cmc7)
      printf '<34112345<0180000123456>123456789012:' >"$2/cmc7.txt"
      printf '<001' >"$2/curta.txt" ;;
    fuzz_retorno) sementes_retorno "$2" ;;
    fuzz_leiaute)
      printf '<?xml version="1.0"?><report format="1" name="Teste"><paper name="A4" orientation="portrait" width="210" height="297" left="10" top="10" right="10" bottom="10"/><section pipeline="Linhas"><group name="G" breakOn="CD_GRUPO"/><band type="detail" height="5"><item type="expression" x="0" y="0" width="40" height="5"><expression>if(VL_DOCUMENTO &gt; 0, format(VL_DOCUMENTO, &quot;#,0.00&quot;), &quot;-&quot;)</expression></item><item type="subReport" x="0" y="5" width="100" height="5"><section pipeline="Itens"><band type="detail" height="4"><item type="field" field="TX_NOME" x="0" y="0" width="40" height="4"/></band></section></item></band></section></report>' >"$2/leiaute.xml"
      # sub-reports and brackets nested far past the limits (small enough
      # that the mutations of the seeds stay quick)
      awk 'BEGIN { printf "<report format=\"1\" name=\"Fundo\"><section><band type=\"detail\" height=\"5\">";
                   for (i = 0; i < 2000; i++) printf "<item type=\"subReport\"><section><band type=\"detail\" height=\"5\">" }' >"$2/fundo.xml"
      awk 'BEGIN { for (i = 0; i < 3000; i++) printf "("; printf "1" }' >"$2/parenteses.txt" ;;
    fuzz_ini)
      printf '[Dados]\r\nDir=servidor:/dados/ORVANEL.FDB\r\nUsuario=SYSDBA\r\n[Sistema]\r\nAjustarDataHora=0\r\n' >"$2/sistema.ini"
      secoes_grandes "$2/muitas.ini" ;;
    *) ;;
  esac
}
mkdir -p build-asan/fuzz/falhas
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
# the targets run side by side, one process each
pids=() nomes=()
for alvo in build-asan/tests/fuzz/fuzz_*; do
  [ -f "$alvo" ] && [ -x "$alvo" ] || continue
  nome=$(basename "$alvo")
  corpus=build-asan/fuzz/corpus/$nome
  mkdir -p "$corpus"
  while read -r f; do [ -f "$f" ] && cp -n "$f" "$corpus/" 2>/dev/null || true; done < <(semente "$nome")
  sementes_geradas "$nome" "$corpus"
  echo "fuzz: $nome por ${segundos}s"
  # One input may take a while under ASan on a loaded machine (the generated
  # INI seed of 24 000 lines takes 12 s of CPU at load 17, nearly all of it
  # the allocator and page faults): 30 s before an input counts as a hang.
  # Leaks are not checked (see ASAN_OPTIONS), so libFuzzer does not run an
  # input again to look for them.
  "$alvo" -max_total_time="$segundos" -timeout=30 -detect_leaks=0 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix=build-asan/fuzz/falhas/"$nome"- "$corpus" 2>build-asan/fuzz/"$nome".log &
  pids+=($!) nomes+=("$nome")
done
falhou=0
for i in "${!pids[@]}"; do
  nome=${nomes[$i]}
  if ! wait "${pids[$i]}"; then
    tail -40 build-asan/fuzz/"$nome".log; echo "fuzz: $nome falhou"; falhou=1
  fi
  grep -E "stat::number_of_executed_units" build-asan/fuzz/"$nome".log | sed "s/^/$nome: /" || true
  # the coverage the seeds alone reach, before any mutation
  grep -m1 -E "INITED" build-asan/fuzz/"$nome".log | sed "s/^/$nome: sementes: /" || true
done
[ "$falhou" = 0 ] || exit 1
echo "fuzz: sem falhas"
