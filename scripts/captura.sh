#!/usr/bin/env bash
# Starts the program on a virtual display (Xvfb) with a new database, goes
# through the release notes, the login and the first password change, and
# saves the screen of the login and of the main window in docs/.
#   bash scripts/captura.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  apt-get update -qq && apt-get install -y -qq xvfb xdotool >/dev/null
fi
ORVANEL_ALVOS="orvanel orvanel_criar_banco" bash scripts/build.sh >/dev/null

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/dados" "$work/home" "$work/tela"
cp build/orvanel "$work/"
printf '[Dados]\r\nDir=%s\r\n[Sistema]\r\nAjustarDataHora=0\r\n' "$work/dados/ORVANEL.FDB" > "$work/sistema.ini"
build/orvanel_criar_banco "$work/dados/ORVANEL.FDB" >/dev/null

display=:$(( 90 + RANDOM % 100 ))
Xvfb "$display" -screen 0 1280x800x24 -fbdir "$work/tela" -nolisten tcp >/dev/null 2>&1 &
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.2; done
HOME="$work/home" XDG_CONFIG_HOME="$work/home" XDG_DATA_HOME="$work/home" "$work/orvanel" &

# the window whose title holds `name`, waited for and given the focus (there
# is no window manager)
focar() {
  local w=""
  for _ in $(seq 150); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$w" ] && break
    sleep 0.2
  done
  [ -n "$w" ] || { echo "window not shown: $1" >&2; exit 1; }
  xdotool windowfocus "$w" 2>/dev/null || true
  sleep 0.5
}
salvar() { sleep 1; python3 scripts/xwd2png.py "$work/tela/Xvfb_screen0" "$root/docs/$1"; }

# the release notes: "Fechar", bottom right of the window
focar "Notas da Versão"
eval "$(xdotool getwindowgeometry --shell "$(xdotool search --onlyvisible --name "Notas da Versão" | head -n1)")"
xdotool mousemove $((X + WIDTH - 50)) $((Y + HEIGHT - 40)) click 1
# the login: Enter moves to the next control, the space bar presses OK
focar "Acesso ao Sistema"
xdotool type --delay 40 "VURIDI"; xdotool key Return
xdotool type --delay 40 "VURIDI"
salvar login.png
xdotool key Return space
# the master user changes the password at the first login
focar "Mudança de Senha"
xdotool type --delay 40 "NOVA123"; xdotool key Return; xdotool type --delay 40 "NOVA123"; xdotool key Return space
sleep 1
focar "Orvanel - "
xdotool mousemove 1200 700
salvar principal.png
echo "docs/login.png docs/principal.png"
