#!/usr/bin/env bash
# Starts a private Firebird 3 server for the tests, listening on 127.0.0.1 only:
#   scripts/servidor_teste.sh start <folder>   prints nothing, writes <folder>/servidor.env
#   scripts/servidor_teste.sh stop <folder>
# The server runs from a root folder of its own (links to the system's Firebird
# files, its own firebird.conf and security database), with a SYSDBA password
# drawn for this run.  servidor.env holds ORVANEL_SERVIDOR_TESTE (host/port),
# ORVANEL_SERVIDOR_USUARIO, ORVANEL_SERVIDOR_SENHA and ORVANEL_SERVIDOR_LOG.
set -euo pipefail
acao=${1:?start ou stop}
pasta=$(realpath -m "${2:?pasta}")
raiz=$pasta/raiz

parar() {
  if [ -f "$pasta/servidor.pid" ]; then
    kill "$(cat "$pasta/servidor.pid")" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$(cat "$pasta/servidor.pid")" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$(cat "$pasta/servidor.pid")" 2>/dev/null || true
    rm -f "$pasta/servidor.pid"
  fi
}

if [ "$acao" = stop ]; then parar; exit 0; fi

sistema=""
for c in /usr/lib/x86_64-linux-gnu/firebird/3.0 /usr/lib/aarch64-linux-gnu/firebird/3.0 /usr/lib/firebird/3.0; do
  [ -d "$c/plugins" ] && sistema=$c && break
done
[ -n "$sistema" ] || { echo "Firebird 3 não encontrado" >&2; exit 1; }
[ -x /usr/sbin/firebird ] || { echo "firebird3.0-server não instalado" >&2; exit 1; }
seguranca=/var/lib/firebird/3.0/system/security3.fdb
[ -f "$seguranca" ] || { echo "banco de segurança ausente: $seguranca" >&2; exit 1; }

parar
mkdir -p "$raiz" "$pasta/bancos" "$pasta/travas"
for e in plugins intl lib firebird.msg plugins.conf UDF; do
  [ -e "$sistema/$e" ] && ln -sfn "$sistema/$e" "$raiz/$e"
done
cp "$seguranca" "$raiz/security3.fdb"
chmod 0600 "$raiz/security3.fdb"

# The server listens on a free port of the loopback address below the range
# the system draws outgoing ports from (Firebird's own port 3050 is left to the
# tests that watch who knocks there).  A port another process takes between
# the look and the server's start is drawn again: the server counts as started
# only once the port listening is its own.
porta_livre() {
  python3 - <<'PY'
import random, socket
try:
    baixo = int(open("/proc/sys/net/ipv4/ip_local_port_range").read().split()[0])
except (OSError, ValueError, IndexError):
    baixo = 32768
# (a system whose outgoing range leaves no room below it: any port but 3050)
de, ate = (20000, baixo - 1) if baixo - 1 - 20000 >= 1000 else (10000, 65000)
for _ in range(200):
    p = random.randint(de, ate)
    if p == 3050:
        continue
    with socket.socket() as s:
        try:
            s.bind(("127.0.0.1", p))
        except OSError:
            continue
    print(p)
    break
PY
}
# Whether process $1 holds the socket listening on 127.0.0.1:$2.
escuta_propria() {
  python3 - "$1" "$2" <<'PY'
import os, sys
pid, porta = sys.argv[1], int(sys.argv[2])
inodes = set()
for linha in open("/proc/net/tcp").read().splitlines()[1:]:
    c = linha.split()
    if c[1] == "0100007F:%04X" % porta and c[3] == "0A":
        inodes.add(c[9])
try:
    meus = {os.readlink("/proc/%s/fd/%s" % (pid, fd)) for fd in os.listdir("/proc/%s/fd" % pid)}
except OSError:
    sys.exit(1)
sys.exit(0 if any("socket:[%s]" % i in meus for i in inodes) else 1)
PY
}
configurar() {
cat > "$raiz/firebird.conf" <<EOF
ServerMode = Super
RemoteBindAddress = 127.0.0.1
RemoteServicePort = $porta
SecurityDatabase = $raiz/security3.fdb
AuthServer = Srp
AuthClient = Srp, Legacy_Auth
UserManager = Srp
WireCrypt = Enabled
Providers = Remote, Engine12
AuditTraceConfigFile = $raiz/auditoria.conf
EOF
}

# Every attachment and every refused login is written to auditoria.log.
cat > "$raiz/auditoria.conf" <<EOF
database
{
	enabled = true
	log_filename = $raiz/auditoria.log
	log_connections = true
	log_errors = true
}
EOF
: > "$raiz/databases.conf"

senha=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 16)
# SYSDBA of the private security database, through the embedded engine, which
# must read this root's firebird.conf to find that database.
porta=$(porta_livre)
configurar
FIREBIRD=$raiz FIREBIRD_LOCK=$pasta/travas isql-fb -q -bail -user SYSDBA "$raiz/security3.fdb" >/dev/null <<EOF
CREATE OR ALTER USER SYSDBA PASSWORD '$senha' USING PLUGIN Srp;
COMMIT;
EOF

iniciado=""
for tentativa in $(seq 10); do
  if [ "$tentativa" -gt 1 ]; then porta=$(porta_livre); configurar; fi
  FIREBIRD=$raiz FIREBIRD_LOCK=$pasta/travas setsid /usr/sbin/firebird >"$pasta/servidor.out" 2>&1 &
  echo $! > "$pasta/servidor.pid"
  for _ in $(seq 100); do
    kill -0 "$(cat "$pasta/servidor.pid")" 2>/dev/null || break
    if escuta_propria "$(cat "$pasta/servidor.pid")" "$porta"; then iniciado=1; break; fi
    sleep 0.1
  done
  [ -n "$iniciado" ] && break
  parar
done
[ -n "$iniciado" ] || { echo "o servidor de testes não começou a escutar" >&2; cat "$pasta/servidor.out" >&2; exit 1; }
cat > "$pasta/servidor.env" <<EOF
ORVANEL_SERVIDOR_TESTE=127.0.0.1/$porta
ORVANEL_SERVIDOR_USUARIO=SYSDBA
ORVANEL_SERVIDOR_SENHA=$senha
ORVANEL_SERVIDOR_LOG=$raiz/firebird.log
ORVANEL_SERVIDOR_AUDITORIA=$raiz/auditoria.log
ORVANEL_SERVIDOR_PORTA=$porta
ORVANEL_SERVIDOR_BANCOS=$pasta/bancos
EOF
chmod 0600 "$pasta/servidor.env"
