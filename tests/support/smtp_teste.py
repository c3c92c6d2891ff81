#!/usr/bin/env python3
"""A local SMTP server for the tests.

Listens on 127.0.0.1 (port chosen by the system), prints "PORTA <n>" on its
first line of output and keeps every accepted message as a numbered .eml file
in the folder given.  Options:
  --recusar ADDR     answer 550 to that recipient (the message is not kept)
  --adiar ADDR:N     answer 451 to that recipient the first N times
  --starttls CERT KEY  offer STARTTLS and require it before AUTH/MAIL
  --auth USER:PASS   require AUTH (PLAIN/LOGIN) with these credentials
  --smtps CERT KEY   speak TLS from the first byte (SMTPS)
  --calar ADDR       keep a message to that recipient, then never answer
                     the end of its data
  --segurar N        hold the answer to the end of the N-th message until a
                     file named "liberar" appears in the folder (two minutes
                     at most): a test lets it go once it did what it must do
                     while that message is in hand
  --cortar N         a server of its own (no aiosmtpd): after answering DATA
                     it reads N bytes of the message and closes the connection
  --fechar           the same server: it reads the whole message with its end
                     mark and closes the connection without answering
  --resetar N        the same server: after answering DATA it reads N bytes
                     of the message and resets the connection (RST), the rest
                     unread
  --mudo             the same server: it reads the whole message with its end
                     mark and never answers, holding the connection open
  --fechar-sem-ler N the same server: after N bytes of the message it waits
                     until the rest, with its end mark, has arrived, leaves it
                     unread, closes its side of the connection (FIN) and lets
                     go of it a moment later (the system then resets it)
"""
import argparse
import asyncio
import os
import select
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class Guarda:
    def __init__(self, pasta, recusar, adiar=(), calar=(), segurar=0):
        self.pasta = pasta
        self.segurar = segurar
        self.calar = {c.lower() for c in calar}
        self.recusar = {r.lower() for r in recusar}
        self.adiar = {}
        for a in adiar:
            endereco, vezes = a.rsplit(":", 1)
            self.adiar[endereco.lower()] = int(vezes)
        self.n = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.recusar:
            return "550 5.1.1 Destinatario recusado"
        if self.adiar.get(address.lower(), 0) > 0:
            self.adiar[address.lower()] -= 1
            return "451 4.3.0 Tente mais tarde"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.n += 1
        nome = os.path.join(self.pasta, "%04d.eml" % self.n)
        with open(nome + ".tmp", "wb") as f:
            f.write(("X-Envelope-From: %s\r\n" % envelope.mail_from).encode())
            f.write(("X-Envelope-To: %s\r\n" % ",".join(envelope.rcpt_tos)).encode())
            f.write(envelope.original_content or envelope.content)
        os.replace(nome + ".tmp", nome)
        if any(r.lower() in self.calar for r in envelope.rcpt_tos):
            await asyncio.sleep(3600)
        if self.n == self.segurar:
            liberar = os.path.join(self.pasta, "liberar")
            for _ in range(12000):
                if os.path.exists(liberar):
                    break
                await asyncio.sleep(0.01)
        return "250 Message accepted for delivery"


def servidor_cru(cortar, fechar, resetar=0, mudo=False, fechar_sem_ler=0):
    """Speaks just enough SMTP to take a message's data, then cuts it short
    or closes without answering its end; nothing is kept."""
    import struct
    import threading
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    s.listen(8)

    def atender(c):
        with c:
            f = c.makefile("rb")
            c.sendall(b"220 teste ESMTP\r\n")
            while True:
                linha = f.readline()
                if not linha:
                    return
                cmd = linha.strip().upper()
                if cmd.startswith(b"EHLO") or cmd.startswith(b"HELO"):
                    c.sendall(b"250-teste\r\n250 8BITMIME\r\n")
                elif cmd == b"DATA":
                    c.sendall(b"354 Envie a mensagem\r\n")
                    if resetar:
                        ler_bytes(c, resetar)
                        # linger 0: close resets at once, whatever is unread
                        c.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                        return
                    if fechar_sem_ler:
                        ler_bytes(c, fechar_sem_ler)
                        # looked at, not read: the end mark is there, unread
                        while not c.recv(1 << 24, socket.MSG_PEEK).endswith(b"\r\n.\r\n"):
                            select.select([], [], [], 0.01)
                        c.shutdown(socket.SHUT_RDWR)
                        select.select([], [], [], 0.3)
                        return
                    if cortar:
                        # closing with the rest unread resets the connection
                        ler_bytes(c, cortar)
                        return
                    while True:
                        linha = f.readline()
                        if not linha or linha == b".\r\n":
                            break
                    if fechar:
                        c.shutdown(socket.SHUT_RDWR)
                        return
                    if mudo:
                        # the end of the message is never answered; the
                        # connection stays until the client drops it
                        while c.recv(65536):
                            pass
                        return
                elif cmd == b"QUIT":
                    c.sendall(b"221 tchau\r\n")
                    return
                else:
                    c.sendall(b"250 OK\r\n")

    def ler_bytes(c, n):
        # exactly that many bytes (the client sends nothing before 354, so
        # the line reader holds none of them)
        while n > 0:
            bloco = c.recv(min(n, 4096))
            if not bloco:
                break
            n -= len(bloco)

    def aceitar():
        while True:
            c, _ = s.accept()
            threading.Thread(target=atender, args=(c,), daemon=True).start()

    threading.Thread(target=aceitar, daemon=True).start()
    print("PORTA %d" % s.getsockname()[1], flush=True)
    sys.stdin.read()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("pasta")
    ap.add_argument("--recusar", action="append", default=[])
    ap.add_argument("--adiar", action="append", default=[])
    ap.add_argument("--starttls", nargs=2, metavar=("CERT", "KEY"))
    ap.add_argument("--auth")
    ap.add_argument("--smtps", nargs=2, metavar=("CERT", "KEY"))
    ap.add_argument("--calar", action="append", default=[])
    ap.add_argument("--segurar", type=int, default=0)
    ap.add_argument("--cortar", type=int, default=0)
    ap.add_argument("--fechar", action="store_true")
    ap.add_argument("--resetar", type=int, default=0)
    ap.add_argument("--mudo", action="store_true")
    ap.add_argument("--fechar-sem-ler", type=int, default=0)
    a = ap.parse_args()
    os.makedirs(a.pasta, exist_ok=True)
    if a.cortar or a.fechar or a.resetar or a.mudo or a.fechar_sem_ler:
        servidor_cru(a.cortar, a.fechar, a.resetar, a.mudo, a.fechar_sem_ler)
        return

    kw = {}
    if a.starttls:
        ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        ctx.load_cert_chain(a.starttls[0], a.starttls[1])
        kw["tls_context"] = ctx
        kw["require_starttls"] = True
    if a.smtps:
        ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        ctx.load_cert_chain(a.smtps[0], a.smtps[1])
        kw["ssl_context"] = ctx
    if a.auth:
        usuario, senha = a.auth.split(":", 1)

        def autenticar(server, session, envelope, mechanism, auth_data):
            # every login the server receives, so a test can tell none came
            with open(os.path.join(a.pasta, "logins.txt"), "a") as f:
                f.write(mechanism + "\n")
            ok = isinstance(auth_data, LoginPassword) and \
                auth_data.login.decode() == usuario and auth_data.password.decode() == senha
            return AuthResult(success=ok, handled=False)

        kw["authenticator"] = autenticar
        kw["auth_required"] = True
        # with SMTPS the whole session is under TLS, which aiosmtpd does not
        # count as such: AUTH is offered there without asking for STARTTLS
        kw["auth_require_tls"] = bool(a.starttls)
    for _ in range(20):
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            porta = s.getsockname()[1]
        c = Controller(Guarda(a.pasta, a.recusar, a.adiar, a.calar, a.segurar), hostname="127.0.0.1", port=porta, **kw)
        try:
            c.start()
            break
        except Exception:
            continue
    else:
        sys.exit("nenhuma porta livre")
    print("PORTA %d" % porta, flush=True)
    try:
        sys.stdin.read()   # ends when the test closes our input or kills us
    finally:
        c.stop()


if __name__ == "__main__":
    main()
