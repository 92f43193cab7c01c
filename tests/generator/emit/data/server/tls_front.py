#!/usr/bin/python3
# SPDX-License-Identifier: Apache-2.0
"""A TLS front for the generated server, as one stands before a service that speaks plain http: it
takes each connection through TLS's handshake with the certificate given and relays its bytes both
ways to the server on loopback, one connection onward for each taken. The server's port is read from
backend_file as each connection comes (the server starts after the front). The front's own port goes
to port_file once it listens; it ends when killed, or by itself after a bound.

    tls_front.py certificate key port_file backend_file
"""
import os
import selectors
import socket
import ssl
import sys
import threading
import time

# a test's whole run is far shorter: a front left behind goes by itself
BOUND_SECONDS = 600


def relay(tls, onward):
    """Bytes both ways until either side ends; TLS's buffered bytes are passed on before waiting again."""
    with selectors.DefaultSelector() as waits:
        waits.register(tls, selectors.EVENT_READ, onward)
        waits.register(onward, selectors.EVENT_READ, tls)
        while True:
            for key, _ in waits.select():
                data = key.fileobj.recv(65536)
                while data and key.fileobj is tls and tls.pending() > 0:
                    data += tls.recv(tls.pending())
                if not data:
                    return
                key.data.sendall(data)


def serve(connection, context, backend_file):
    try:
        # a client that refuses the certificate ends the handshake: nothing goes onward
        tls = context.wrap_socket(connection, server_side=True)
    except (ssl.SSLError, OSError):
        connection.close()
        return
    try:
        with open(backend_file) as backend:
            port = int(backend.read())
        with socket.create_connection(("127.0.0.1", port)) as onward:
            relay(tls, onward)
    except (ssl.SSLError, OSError, ValueError):
        pass
    finally:
        tls.close()


def main():
    certificate, key, port_file, backend_file = sys.argv[1:5]
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    listener = socket.create_server(("127.0.0.1", 0))
    listener.settimeout(1)
    with open(port_file + ".part", "w") as out:
        out.write(str(listener.getsockname()[1]))
    os.replace(port_file + ".part", port_file)
    end = time.monotonic() + BOUND_SECONDS
    while time.monotonic() < end:
        try:
            connection, _ = listener.accept()
        except socket.timeout:
            continue
        connection.settimeout(None)
        threading.Thread(target=serve, args=(connection, context, backend_file), daemon=True).start()


if __name__ == "__main__":
    main()
