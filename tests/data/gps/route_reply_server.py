#!/usr/bin/env python3
"""An HTTPS server on 127.0.0.1 for the route planner's tests: answers the n-th request with
the n-th reply file (the last one again after that), writes each request's path and query
as one line to the request log, and its port to the port file once it listens.

    route_reply_server.py CERT KEY PORT_FILE REQUEST_LOG REPLY...
"""

import http.server
import os
import ssl
import sys


def main(argv):
    cert, key, port_file, request_log = argv[1:5]
    replies = argv[5:]
    served = [0]

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            with open(request_log, "a", encoding="utf-8") as log:
                log.write(self.path + "\n")
            name = replies[min(served[0], len(replies) - 1)]
            served[0] += 1
            with open(name, "rb") as f:
                body = f.read()
            self.send_response(200)
            self.send_header("Content-Type", "application/xml")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass

    server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    temporary = port_file + ".part"
    with open(temporary, "w", encoding="utf-8") as f:
        f.write(str(server.server_address[1]))
    os.replace(temporary, port_file)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
