#!/usr/bin/python3
# SPDX-License-Identifier: Apache-2.0
"""The generated client's transport against node-soap's calculator service (transport_server.js):
https with a test authority and certificates that openssl makes for this run (one per way a
certificate is refused), one connection for many calls, a server that closes after each answer,
and proxies (a small loopback proxy here that records what it saw). The client is
transport_client.c on the generated calculator library, built natively or with mingw-w64 and run
under Wine. Exit 0 when every case passes, 1 otherwise, 77 when node-soap is not installed."""

import argparse
import base64
import hashlib
import json
import os
import shutil
import socket
import subprocess
import sys
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True

import peer_processes  # noqa: E402
import support_build  # noqa: E402

PREFIX = "calculator"
ERRORS = {}  # CALCULATOR_ERR_* name -> value, read from the generated header


def openssl(args, cwd):
    subprocess.run(["openssl"] + args, cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_certificates(folder):
    """ca.pem (the test authority), and key/certificate pairs: good (localhost), wrong (another
    host), expired (localhost, ended last year), stranger (localhost, by another authority),
    address (the loopback addresses 127.0.0.1 and ::1, named by IP address alone)."""
    os.makedirs(folder, exist_ok=True)
    # The authorities sign with RSA: Wine's crypt32 refuses an ECDSA signature whose r or s is shorter
    # than the curve (about one signature in 128), which made a row fail by chance.
    for ca in ("ca", "other-ca"):
        openssl(["req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                 ca + ".key", "-out", ca + ".pem", "-days", "2", "-subj", "/CN=Kelvane test " + ca,
                 "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"],
                folder)
    with open(os.path.join(folder, "ca.cnf"), "w") as f:
        f.write("[ca]\ndefault_ca=test\n[test]\ndatabase=index.txt\nserial=serial\nnew_certs_dir=.\n"
                "default_md=sha256\npolicy=any\ncopy_extensions=none\n[any]\ncommonName=supplied\n")
    for name, host, issuer, dates in (("good", "localhost", "ca", None), ("wrong", "wrong.example", "ca", None),
                                      ("expired", "localhost", "ca", ("20200101000000Z", "20200201000000Z")),
                                      ("stranger", "localhost", "other-ca", None),
                                      ("address", "IP:127.0.0.1,IP:::1", "ca", None)):
        open(os.path.join(folder, "index.txt"), "w").close()
        with open(os.path.join(folder, "serial"), "w") as f:
            f.write("%04X\n" % (abs(hash(name)) % 60000 + 1))
        with open(os.path.join(folder, name + ".ext"), "w") as f:
            f.write("subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n" %
                    (host if host.startswith("IP:") else "DNS:" + host))
        openssl(["req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-keyout", name + ".key",
                 "-out", name + ".csr", "-subj", "/CN=" + ("loopback" if host.startswith("IP:") else host)], folder)
        window = ["-startdate", dates[0], "-enddate", dates[1]] if dates else ["-days", "1"]
        openssl(["ca", "-batch", "-config", "ca.cnf", "-cert", issuer + ".pem", "-keyfile", issuer + ".key",
                 "-in", name + ".csr", "-out", name + ".pem", "-extfile", name + ".ext", "-notext"] + window, folder)


PROXY_USER, PROXY_PASSWORD = "kv user", "p@ss:w%rd"
PROXY_CREDENTIALS = "kv%20user:p%40ss%3Aw%25rd@"  # the same, percent-encoded for a proxy address


def proxy_authorized(head, scheme, method, target, nonce):
    """Whether the request's head holds the Proxy-Authorization that PROXY_USER and PROXY_PASSWORD
    give for scheme (Digest: with the proxy's nonce, for the request line's method and target)."""
    value = None
    for line in head.split(b"\r\n")[1:]:
        name, _, rest = line.decode("latin-1").partition(":")
        if name.strip().lower() == "proxy-authorization":
            value = rest.strip()
    if value is None:
        return False
    if scheme == "Basic":
        return value == "Basic " + base64.b64encode(("%s:%s" % (PROXY_USER, PROXY_PASSWORD)).encode()).decode()
    if not value.startswith("Digest "):
        return False
    fields = dict((k.strip(), v.strip().strip('"')) for k, _, v in
                  (part.partition("=") for part in value[7:].split(",")))
    md5 = lambda text: hashlib.md5(text.encode("latin-1")).hexdigest()  # noqa: E731
    ha1 = md5("%s:%s:%s" % (PROXY_USER, "kelvane proxy", PROXY_PASSWORD))
    ha2 = md5("%s:%s" % (method, target))
    want = md5("%s:%s:%s:%s:auth:%s" % (ha1, nonce, fields.get("nc"), fields.get("cnonce"), ha2))
    return (fields.get("username") == PROXY_USER and fields.get("nonce") == nonce and fields.get("uri") == target
            and fields.get("response") == want)


class RecordingProxy:
    """An HTTP proxy on loopback: CONNECT opens a tunnel, any other request is forwarded to the
    host its absolute address names. Records the first line of each connection's request."""

    def __init__(self, refuse=False, scheme=None):
        """refuse: every request is answered 407 (the proxy wants credentials); scheme ("Basic" or
        "Digest"): a request without PROXY_USER's right credentials is answered 407 with a
        challenge of that scheme, and the connection closed."""
        self.refuse = refuse
        self.scheme = scheme
        self.nonce = "kv" + os.urandom(8).hex()
        self.challenged = 0
        self.seen = []
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(16)
        self.port = self.listener.getsockname()[1]
        self.thread = threading.Thread(target=self._accept, daemon=True)
        self.thread.start()

    def _accept(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            threading.Thread(target=self._serve, args=(client,), daemon=True).start()

    @staticmethod
    def _pipe(source, target):
        try:
            while True:
                data = source.recv(65536)
                if not data:
                    break
                target.sendall(data)
        except OSError:
            pass
        for s in (source, target):
            try:
                s.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    def _serve(self, client):
        head = b""
        while b"\r\n\r\n" not in head:
            data = client.recv(65536)
            if not data:
                client.close()
                return
            head += data
        line = head.split(b"\r\n", 1)[0].decode("latin-1")
        self.seen.append(line)
        if self.refuse:
            client.sendall(b"HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"test\"\r\n"
                           b"Content-Length: 0\r\n\r\n")
            client.close()
            return
        method, target, _ = line.split(" ", 2)
        if self.scheme and not proxy_authorized(head, self.scheme, method, target, self.nonce):
            self.challenged += 1
            challenge = 'Basic realm="kelvane proxy"' if self.scheme == "Basic" else \
                'Digest realm="kelvane proxy", nonce="%s", qop="auth", algorithm=MD5' % self.nonce
            client.sendall(b"HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: " +
                           challenge.encode() + b"\r\nContent-Length: 0\r\n\r\n")
            client.close()
            return
        if method == "CONNECT":
            host, port = target.rsplit(":", 1)
            upstream = socket.create_connection((host, int(port)))
            client.sendall(b"HTTP/1.1 200 Connection established\r\n\r\n")
            rest = head.split(b"\r\n\r\n", 1)[1]
        else:
            address = target.split("://", 1)[1]
            hostport = address.split("/", 1)[0]
            host, port = hostport.rsplit(":", 1) if ":" in hostport else (hostport, "80")
            upstream = socket.create_connection((host, int(port)))
            rest = head
        if rest:
            upstream.sendall(rest)
        threading.Thread(target=self._pipe, args=(upstream, client), daemon=True).start()
        self._pipe(client, upstream)

    def close(self):
        self.listener.close()


class Server:
    """transport_server.js: its port, and what it recorded."""

    def __init__(self, cfg, name, certificate=None, mode=None):
        self.record = os.path.join(cfg.work, "server-%s.jsonl" % name)
        argv = [cfg.node, os.path.join(HERE, "transport_server.js"), cfg.node_modules, cfg.wsdl, self.record]
        if certificate:
            argv += [os.path.join(cfg.certs, certificate + ".pem"), os.path.join(cfg.certs, certificate + ".key")]
        else:
            argv += ["-", "-"]
        if mode:
            argv.append(mode)
        self.process = peer_processes.PeerProcess(argv, os.path.join(cfg.work, "server-%s.log" % name))
        ready = self.process.next_json(30) or {}
        self.port = ready.get("port")
        if self.port is None:
            self.process.stop()
            raise RuntimeError("transport_server.js did not start: %s" % ready.get("error", "no port"))

    def count(self, event):
        with open(self.record) as f:
            return sum(1 for line in f if json.loads(line)["event"] == event)

    def stop(self):
        self.process.stop()


def build_client(cfg):
    """kvgen writes the calculator library; transport_client.c is built against it."""
    gen = os.path.join(cfg.work, "project")
    if cfg.windows:
        argv = [cfg.wine_run, cfg.kvgen_windows, "--target", "windows", "--force", "--out", gen, PREFIX, cfg.wsdl]
    else:
        argv = [cfg.kvgen, "--force", "--out", gen, PREFIX, cfg.wsdl]
    status, out = peer_processes.run(argv, 120, os.path.join(cfg.work, "kvgen.log"))
    header = os.path.join(gen, PREFIX + "_api.h")
    if status != 0 or not os.path.exists(header):
        raise RuntimeError("kvgen failed (%s): %s" % (status, out[-300:]))
    with open(header) as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 3 and parts[0] == "#define" and parts[1].startswith("CALCULATOR_ERR_"):
                ERRORS[parts[1][len("CALCULATOR_"):]] = int(parts[2].strip("()"))
    sources = [os.path.join(HERE, "transport_client.c"), os.path.join(gen, PREFIX + "_api.c")]
    if cfg.windows:
        exe = os.path.join(gen, "transport_client.exe")
        argv = [cfg.mingw_gcc, "-std=gnu99", "-Wall", "-I", gen, "-I", cfg.include, "-I", cfg.win_xml2_include,
                "-DLIBXML_STATIC", "-o", exe] + sources + [cfg.win_tessaro, cfg.win_xml2, "-lws2_32", "-lsecur32",
                                                           "-lcrypt32", "-lbcrypt", "-static"]
    else:
        exe = os.path.join(gen, "transport_client")
        argv = [cfg.cc, "-std=gnu99", "-Wall", "-g", "-I", gen, "-I", cfg.include, "-I", "/usr/include/libxml2",
                "-o", exe] + sources + support_build.sources(cfg.include) + ["-lxml2", "-lssl", "-lcrypto", "-lpthread"]
        if cfg.sanitize:
            argv[1:1] = ["-fsanitize=address,undefined", "-fno-sanitize-recover=all"]
    status, out = peer_processes.run(argv, 300, os.path.join(cfg.work, "build-client.log"))
    if status != 0:
        with open(os.path.join(cfg.work, "build-client.log"), errors="replace") as f:
            raise RuntimeError("transport_client did not build: %s" % f.read()[-600:])
    return exe


class Run:
    def __init__(self, cfg, client):
        self.cfg, self.client = cfg, client
        self.failures = []
        self.n = 0

    def call(self, label, endpoint, count, options=(), env=None):
        """Runs the client; its final JSON line."""
        self.n += 1
        argv = [self.client, endpoint, str(count)] + list(options)
        if self.cfg.windows:
            argv = [self.cfg.wine_run] + argv
        environment = dict(os.environ)
        for name in ("http_proxy", "https_proxy", "all_proxy", "no_proxy", "HTTPS_PROXY", "ALL_PROXY", "NO_PROXY"):
            environment.pop(name, None)
        environment.update(env or {})
        log = os.path.join(self.cfg.work, "client-%02d.log" % self.n)
        with open(log, "wb") as err:
            try:
                done = subprocess.run(argv, stdout=subprocess.PIPE, stderr=err, env=environment,
                                      timeout=120 + count, start_new_session=True)
                out = done.stdout.decode("utf-8", "replace")
            except subprocess.TimeoutExpired:
                out = ""
        results = [json.loads(l) for l in out.splitlines() if l.startswith("{")]
        return results[-1] if results else {"result": "no output (see %s)" % log}

    def expect(self, label, got, calls, error=None, http=None):
        want = 0 if error is None else ERRORS[error]
        ok = got.get("result") == want and got.get("calls") == calls and (http is None or got.get("http") == http)
        print("%-58s %s" % (label, "pass" if ok else "FAIL: %s" % json.dumps(got)))
        if not ok:
            self.failures.append(label)
        return ok

    def check(self, label, ok, detail):
        print("%-58s %s" % (label, "pass" if ok else "FAIL: %s" % detail))
        if not ok:
            self.failures.append(label)


def run_cases(cfg, run):
    ca = os.path.join(cfg.certs, "ca.pem")
    if cfg.windows:
        status, out = peer_processes.run([cfg.wine_run, run.client], 120, os.path.join(cfg.work, "endpoints.log"))
    else:
        status, out = peer_processes.run([run.client], 60, os.path.join(cfg.work, "endpoints.log"))
    run.check("client_init: https taken, control characters refused", '"checked"' in out, out.strip())

    # https: each refusal has its code; the CA file lets the test authority's certificate pass.
    for certificate, options, calls, error in (
            ("good", ["--ca", ca], 20, None),
            ("good", [], 0, "ERR_CERT_UNTRUSTED"),
            ("stranger", ["--ca", ca], 0, "ERR_CERT_UNTRUSTED"),
            ("wrong", ["--ca", ca], 0, "ERR_CERT_HOST"),
            ("expired", ["--ca", ca], 0, "ERR_CERT_EXPIRED"),
            ("wrong", ["--no-verify"], 3, None)):
        server = Server(cfg, "tls-%s-%d" % (certificate, run.n), certificate)
        try:
            got = run.call("https", "https://localhost:%d/calculator" % server.port, max(calls, 1), options)
            label = "https, %s certificate%s" % (certificate, " " + " ".join(o for o in options if o.startswith("--")))
            if run.expect(label, got, calls, error) and calls > 1:
                connections = server.count("connection")
                run.check("  %d calls over one TLS connection" % calls, connections == 1, "%d connections" % connections)
        finally:
            server.stop()

    # Endpoints given by address: IPv4 and IPv6 loopback, the certificate naming the address.
    for certificate, mode, endpoint, calls, error in (
            ("address", None, "https://127.0.0.1:%d/calculator", 3, None),
            ("address", "ipv6", "https://[::1]:%d/calculator", 3, None),
            (None, "ipv6", "http://[::1]:%d/calculator", 3, None),
            ("good", None, "https://127.0.0.1:%d/calculator", 0, "ERR_CERT_HOST")):
        server = Server(cfg, "address-%d" % run.n, certificate, mode)
        try:
            got = run.call("address", endpoint % server.port, max(calls, 1), ["--ca", ca] if certificate else [])
            run.expect("%s, %s certificate" % (endpoint.split("%")[0], certificate or "no"), got, calls, error)
        finally:
            server.stop()

    # One connection for many calls; a server that closes after each answer, saying so or not,
    # still gets them all.
    for mode, how in ((None, "keeps the connection"), ("close", "closes after each answer"),
                      ("drop", "drops each connection unannounced")):
        server = Server(cfg, "keep-%s" % mode, None, mode)
        try:
            got = run.call("keep-alive", "http://127.0.0.1:%d/calculator" % server.port, 100)
            run.expect("http, 100 calls, server %s" % how, got, 100)
            connections = server.count("connection")
            run.check("  connections the server accepted", connections == (1 if mode is None else 100),
                      "%d connections" % connections)
        finally:
            server.stop()

    # A server whose accept queue is full: the call's time-out covers the connect too.
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(0)
    queued = []
    while len(queued) < 64:
        waiting = socket.socket()
        waiting.settimeout(0.5)
        queued.append(waiting)
        try:
            waiting.connect(listener.getsockname())
        except OSError:
            break
    try:
        got = run.call("full queue", "http://127.0.0.1:%d/calculator" % listener.getsockname()[1], 1, ["--timeout", "2"])
        run.expect("http, a server whose accept queue is full", got, 0, "ERR_CONNECT")
    finally:
        for s in queued:
            s.close()
        listener.close()

    # Proxies, from the environment as curl reads it and set on the client.
    proxy = RecordingProxy()
    refusing = RecordingProxy(refuse=True)
    plain = Server(cfg, "proxied-http")
    secure = Server(cfg, "proxied-https", "good")
    try:
        dead = socket.socket()
        dead.bind(("127.0.0.1", 0))
        dead_port = dead.getsockname()[1]
        dead.close()  # nothing listens there now
        proxy_url = "http://127.0.0.1:%d" % proxy.port
        cases = (
            ("http through http_proxy", "http://localhost:%d/calculator" % plain.port, [], {"http_proxy": proxy_url},
             None, "POST http://localhost:%d/calculator HTTP/1.1" % plain.port),
            ("https through HTTPS_PROXY (CONNECT)", "https://localhost:%d/calculator" % secure.port, ["--ca", ca],
             {"HTTPS_PROXY": "127.0.0.1:%d" % proxy.port}, None, "CONNECT localhost:%d HTTP/1.1" % secure.port),
            ("http with no_proxy naming the host", "http://localhost:%d/calculator" % plain.port, [],
             {"http_proxy": proxy_url, "no_proxy": "example.com,localhost"}, None, None),
            ("https through the client's own proxy", "https://localhost:%d/calculator" % secure.port,
             ["--ca", ca, "--proxy", proxy_url], {}, None, "CONNECT localhost:%d HTTP/1.1" % secure.port),
            ("http, the client's no-proxy setting over http_proxy", "http://localhost:%d/calculator" % plain.port,
             ["--direct"], {"http_proxy": proxy_url}, None, None),
            ("http through a dead proxy", "http://localhost:%d/calculator" % plain.port, [],
             {"http_proxy": "http://127.0.0.1:%d" % dead_port}, "ERR_PROXY", None),
            ("https through a dead proxy", "https://localhost:%d/calculator" % secure.port, ["--ca", ca],
             {"https_proxy": "http://127.0.0.1:%d" % dead_port}, "ERR_PROXY", None),
            ("http through a proxy that answers 407", "http://localhost:%d/calculator" % plain.port, [],
             {"http_proxy": "http://127.0.0.1:%d" % refusing.port}, "ERR_PROXY", None),
            ("https through a proxy that answers 407", "https://localhost:%d/calculator" % secure.port, ["--ca", ca],
             {"https_proxy": "http://127.0.0.1:%d" % refusing.port}, "ERR_PROXY", None),
        )
        for label, endpoint, options, env, error, line in cases:
            before = len(proxy.seen)
            got = run.call(label, endpoint, 2, options, env)
            run.expect(label, got, 0 if error else 2, error, 407 if "407" in label else None)
            seen = proxy.seen[before:]
            if error is None:
                run.check("  what the proxy saw", seen == ([line] if line else []), seen)
        # Proxies that demand credentials: the proxy address's, percent-decoded, answer the challenge
        # (once; later calls send them at once), and wrong ones end with the proxy's 407.
        for scheme in ("Basic", "Digest"):
            demanding = RecordingProxy(scheme=scheme)
            try:
                with_credentials = "http://%s127.0.0.1:%d" % (PROXY_CREDENTIALS, demanding.port)
                wrong = "http://kv%%20user:wrong@127.0.0.1:%d" % demanding.port
                for label, endpoint, options, env, error, challenges in (
                        ("http through a %s proxy, credentials in http_proxy" % scheme,
                         "http://localhost:%d/calculator" % plain.port, [], {"http_proxy": with_credentials}, None, 1),
                        ("https through a %s proxy, credentials in the setting" % scheme,
                         "https://localhost:%d/calculator" % secure.port, ["--ca", ca, "--proxy", with_credentials], {},
                         None, 1),
                        ("http through a %s proxy, wrong credentials" % scheme,
                         "http://localhost:%d/calculator" % plain.port, [], {"http_proxy": wrong}, "ERR_PROXY", 2),
                        ("https through a %s proxy, no credentials" % scheme,
                         "https://localhost:%d/calculator" % secure.port, ["--ca", ca],
                         {"https_proxy": "http://127.0.0.1:%d" % demanding.port}, "ERR_PROXY", 1)):
                    before = demanding.challenged
                    got = run.call(label, endpoint, 2, options, env)
                    run.expect(label, got, 0 if error else 2, error, 407 if error else None)
                    run.check("  407 answers the proxy gave", demanding.challenged - before == challenges,
                              demanding.challenged - before)
            finally:
                demanding.close()
    finally:
        proxy.close()
        refusing.close()
        plain.stop()
        secure.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kvgen")
    parser.add_argument("--cc", default="gcc")
    parser.add_argument("--sanitize", action="store_true")
    parser.add_argument("--windows", action="store_true")
    parser.add_argument("--kvgen-windows")
    parser.add_argument("--wine-run")
    parser.add_argument("--mingw-gcc")
    parser.add_argument("--win-tessaro")
    parser.add_argument("--win-xml2")
    parser.add_argument("--win-xml2-include")
    parser.add_argument("--include", required=True)
    parser.add_argument("--wsdl", required=True)
    parser.add_argument("--node-modules", required=True)
    parser.add_argument("--work", required=True)
    cfg = parser.parse_args()
    cfg.node = shutil.which("node") or shutil.which("nodejs")
    if cfg.node is None or not os.path.isdir(os.path.join(cfg.node_modules, "soap")):
        print("SKIPPED: node-soap is not installed (scripts/setup installs it)")
        return 77
    shutil.rmtree(cfg.work, ignore_errors=True)
    os.makedirs(cfg.work)
    cfg.certs = os.path.join(cfg.work, "certs")
    make_certificates(cfg.certs)
    run = Run(cfg, build_client(cfg))
    run_cases(cfg, run)
    if run.failures:
        print("%d case(s) failed" % len(run.failures))
        return 1
    print("every case passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
