#!/usr/bin/env python3
"""TLS on 127.0.0.1 in front of a plain HTTP test server: each connection's handshake is made
with the given certificate, then its bytes go to the backend port and the backend's answer
back, until either side closes. Writes its port to the port file once it listens.

    tls_front.py CERT KEY PORT_FILE BACKEND_PORT
"""

import os
import select
import socket
import ssl
import sys
import threading


def relay(context, raw, backend_port):
    try:
        client = context.wrap_socket(raw, server_side=True)
    except (ssl.SSLError, OSError):
        raw.close()
        return
    try:
        with client, socket.create_connection(("127.0.0.1", backend_port)) as backend:
            while True:
                if client.pending() == 0:
                    ready, _, _ = select.select([client, backend], [], [], 60)
                    if not ready:
                        return
                else:
                    ready = [client]
                if client in ready:
                    data = client.recv(65536)
                    if not data:
                        return
                    backend.sendall(data)
                if backend in ready:
                    data = backend.recv(65536)
                    if not data:
                        return
                    client.sendall(data)
    except (ssl.SSLError, OSError):
        pass


def main(argv):
    cert, key, port_file, backend_port = argv[1], argv[2], argv[3], int(argv[4])
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    temporary = port_file + ".part"
    with open(temporary, "w", encoding="utf-8") as f:
        f.write(str(listener.getsockname()[1]))
    os.replace(temporary, port_file)
    while True:
        raw, _ = listener.accept()
        threading.Thread(target=relay, args=(context, raw, backend_port), daemon=True).start()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
