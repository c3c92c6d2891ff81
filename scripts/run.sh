#!/usr/bin/env bash
# Installs what is missing, builds, writes sistema.ini and creates the embedded
# database when they do not exist yet, then starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# configured as scripts/test.sh configures it (scripts/build.sh): only the
# program and the database tool are built here
ORVANEL_ALVOS="orvanel orvanel_criar_banco" bash scripts/build.sh
ini=build/sistema.ini
if [ ! -f "$ini" ]; then
  mkdir -p build/dados
  printf '[Dados]\r\nDir=%s\r\n[Sistema]\r\nAjustarDataHora=0\r\n' "$(pwd)/build/dados/ORVANEL.FDB" > "$ini"
fi
db=$(sed -n 's/^Dir=\(.*\)\r\?$/\1/p' "$ini" | head -n1 | tr -d '\r')
if [ -n "$db" ] && [[ "$db" != *:* ]] && [ ! -f "$db" ]; then
  echo "Criando o banco de dados $db"
  build/orvanel_criar_banco "$db"
fi
# The scratch database: [Temp] Dir, or temp.gdb beside the database.
temp=$(sed -n '/^\[Temp\]/,/^\[/s/^Dir=\(.*\)\r\?$/\1/p' "$ini" | head -n1 | tr -d '\r')
if [ -z "$temp" ] && [ -n "$db" ] && [[ "$db" != *:* ]]; then temp="$(dirname "$db")/temp.gdb"; fi
if [ -n "$temp" ] && [[ "$temp" != *:* ]] && [ ! -f "$temp" ]; then
  build/orvanel_criar_banco --vazio "$temp"
fi
exec build/orvanel "$@"
