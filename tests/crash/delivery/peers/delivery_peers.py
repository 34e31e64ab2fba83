#!/usr/bin/python3
"""Peers for the delivery tests, on loopback, until killed.

Writes "<name> <port>" lines to DIR/ports.txt once every peer listens:
  plain     aiosmtpd without AUTH (answers 502 to it); refuses recipients with "refused"
  secure    aiosmtpd offering STARTTLS, AUTH LOGIN only after it, user "reporter"/"s3cret"
  untrusted the same with a certificate that no trusted CA signed
  rude      greets with 554
  silent    accepts and never answers
  dns       UDP DNS: MX records of any domain lead to localhost; "nomx.test" has none
  http, https, untrusted_https
            store multipart uploads (POST /moved answers 302 instead) in
            DIR/http/<value of the "marker" field>/: one file per field, "<field>.filename"
            beside a file's content, and "authorization" with that header
  ftp       pyftpdlib, passive mode, user "reporter"/"s3cret" with its home in DIR/ftp
  trackers  the pages of Mantis, Bugzilla and FogBugz (tracker_pages.py); the same over
            HTTPS as trackers_https and, with the untrusted certificate, trackers_untrusted
Every accepted message is stored as DIR/mail/<n>.eml with DIR/mail/<n>.env beside it:
the envelope sender, the recipients and the signed-in user, one a line.
"""
import asyncio
import itertools
import os
import re
import socket
import ssl
import struct
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import ThreadedFTPServer

from tracker_pages import serve_trackers

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

folder = sys.argv[1]
mail = os.path.join(folder, "mail")
os.makedirs(mail, exist_ok=True)
counter = itertools.count(1)


class Store:
    async def handle_RCPT(self, server, session, envelope, address, options):
        if "refused" in address:
            return "550 5.1.1 No such mailbox"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        n = next(counter)
        base = os.path.join(mail, str(n))
        with open(base + ".eml.tmp", "wb") as f:
            f.write(envelope.original_content)
        user = session.auth_data.login.decode() if session.auth_data else ""
        with open(base + ".env", "w") as f:
            f.write("\n".join([envelope.mail_from] + envelope.rcpt_tos + [user]) + "\n")
        os.rename(base + ".eml.tmp", base + ".eml")
        return "250 Message accepted"


class NoAuthSMTP(SMTP):
    async def smtp_AUTH(self, arg):
        await self.push("502 5.5.1 Command not implemented")


def check_login(server, session, envelope, mechanism, auth_data):
    ok = isinstance(auth_data, LoginPassword) and auth_data.login == b"reporter" \
        and auth_data.password == b"s3cret"
    return AuthResult(success=ok, handled=False, auth_data=auth_data)


class PlainController(Controller):
    def factory(self):
        return NoAuthSMTP(self.handler, hostname="plain.test")


def free_port(kind=socket.SOCK_STREAM):
    with socket.socket(socket.AF_INET, kind) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def serve_tcp(greeting):
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen()
    held = []

    def loop():
        while True:
            conn, _ = listener.accept()
            held.append(conn)  # kept open: a silent peer must not close the line
            if greeting:
                conn.sendall(greeting)
    threading.Thread(target=loop, daemon=True).start()
    return listener.getsockname()[1]


def dns_answer(query):
    if len(query) < 12:
        return None
    ident = query[:2]
    at = 12
    labels = []
    while at < len(query) and query[at] != 0:
        labels.append(query[at + 1:at + 1 + query[at]].decode("latin-1"))
        at += 1 + query[at]
    question = query[12:at + 5]
    domain = ".".join(labels)

    def name(text):
        return b"".join(bytes([len(p)]) + p.encode() for p in text.split(".")) + b"\0"

    def record(rtype, data):
        return b"\xc0\x0c" + struct.pack(">HHIH", rtype, 1, 60, len(data)) + data
    records = []
    if domain != "nomx.test":
        records = [record(1, bytes([127, 0, 0, 1])),
                   record(15, struct.pack(">H", 20) + name("backup.invalid")),
                   record(15, struct.pack(">H", 5) + name("localhost"))]
    header = ident + struct.pack(">HHHHH", 0x8180, 1, len(records), 0, 0)
    return header + question + b"".join(records)


def serve_dns():
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind(("127.0.0.1", 0))

    def loop():
        while True:
            query, peer = s.recvfrom(512)
            answer = dns_answer(query)
            if answer:
                s.sendto(answer, peer)
    threading.Thread(target=loop, daemon=True).start()
    return s.getsockname()[1]


class UploadStore(BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        if self.path.startswith("/moved"):
            self.send_response(302, "Found")
            self.send_header("Location", "/elsewhere/")
            self.end_headers()
            return
        # Split by hand: a parser could change line ends inside the files.
        boundary = self.headers.get_param("boundary", header="Content-Type").encode()
        parts = {}
        for part in body.split(b"--" + boundary)[1:-1]:
            head, _, content = part[2:].partition(b"\r\n\r\n")
            disposition = head.decode("latin-1")
            name = re.search(r'name="([^"]*)"', disposition).group(1)
            filename = re.search(r'filename="([^"]*)"', disposition)
            parts[name] = (filename.group(1) if filename else None, content[:-2])
        marker = parts.get("marker", (None, b"unmarked"))[1].decode()
        target = os.path.join(folder, "http", marker)
        os.makedirs(target, exist_ok=True)
        for name, (filename, content) in parts.items():
            with open(os.path.join(target, name), "wb") as f:
                f.write(content)
            if filename is not None:
                with open(os.path.join(target, name + ".filename"), "w") as f:
                    f.write(filename)
        with open(os.path.join(target, "authorization"), "w") as f:
            f.write(self.headers.get("Authorization", ""))
        with open(os.path.join(target, "path"), "w") as f:
            f.write(self.path)
        self.send_response(200, "OK")
        self.send_header("Content-Length", "2")
        self.end_headers()
        self.wfile.write(b"OK")


def serve_http(certificate=None):
    server = ThreadingHTTPServer(("127.0.0.1", 0), UploadStore)
    if certificate:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(os.path.join(folder, certificate + ".pem"),
                                os.path.join(folder, certificate + ".key"))
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def serve_ftp():
    home = os.path.join(folder, "ftp")
    os.makedirs(os.path.join(home, "reports"), exist_ok=True)
    authorizer = DummyAuthorizer()
    authorizer.add_user("reporter", "s3cret", home, perm="elradfmw")

    class Handler(FTPHandler):
        pass
    Handler.authorizer = authorizer
    server = ThreadedFTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.address[1]


tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
tls.load_cert_chain(os.path.join(folder, "server.pem"), os.path.join(folder, "server.key"))

plain = PlainController(Store(), hostname="127.0.0.1", port=free_port())
secure = Controller(Store(), hostname="127.0.0.1", port=free_port(), tls_context=tls,
                    auth_require_tls=True, auth_exclude_mechanism=["PLAIN"],
                    authenticator=check_login)
untrusted_tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
untrusted_tls.load_cert_chain(os.path.join(folder, "untrusted.pem"),
                              os.path.join(folder, "untrusted.key"))
untrusted = Controller(Store(), hostname="127.0.0.1", port=free_port(),
                       tls_context=untrusted_tls, auth_require_tls=True,
                       authenticator=check_login)
plain.start()
secure.start()
untrusted.start()
ports = {
    "plain": plain.port,
    "secure": secure.port,
    "untrusted": untrusted.port,
    "rude": serve_tcp(b"554 5.3.2 Not accepting mail today\r\n"),
    "silent": serve_tcp(b""),
    "dns": serve_dns(),
    "http": serve_http(),
    "https": serve_http("server"),
    "untrusted_https": serve_http("untrusted"),
    "ftp": serve_ftp(),
    "trackers": serve_trackers(folder),
    "trackers_https": serve_trackers(folder, "server"),
    "trackers_untrusted": serve_trackers(folder, "untrusted"),
}
with open(os.path.join(folder, "ports.txt.tmp"), "w") as f:
    f.write("".join(f"{k} {v}\n" for k, v in ports.items()))
os.rename(os.path.join(folder, "ports.txt.tmp"), os.path.join(folder, "ports.txt"))
threading.Event().wait()
