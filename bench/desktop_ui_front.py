#!/usr/bin/env python3
"""Serves a UI build to a browser for the benchmark when tandor-server's own
table holds only the placeholder page: files from <dir> (unknown paths answer
index.html, as the server's path rules do) and /api/* proxied to the service.

    desktop_ui_front.py <port> <ui-dir> <service-base-url>
"""
import http.server
import os
import sys
import urllib.error
import urllib.request

port, root, service = int(sys.argv[1]), sys.argv[2], sys.argv[3].rstrip("/")


class Front(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=root, **kwargs)

    def log_message(self, *args):
        pass

    def proxy(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else None
        headers = {k: v for k, v in self.headers.items() if k.lower() not in ("host", "connection")}
        request = urllib.request.Request(service + self.path, data=body, headers=headers,
                                         method=self.command)
        try:
            reply = urllib.request.urlopen(request, timeout=30)
        except urllib.error.HTTPError as error:
            reply = error
        data = reply.read()
        self.send_response(reply.status)
        for k, v in reply.headers.items():
            if k.lower() not in ("transfer-encoding", "connection", "content-length"):
                self.send_header(k, v)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        if self.path.startswith("/api/"):
            return self.proxy()
        path = self.path.split("?", 1)[0]
        if not os.path.isfile(os.path.join(root, path.lstrip("/"))):
            self.path = "/index.html"
        return super().do_GET()

    do_POST = do_PUT = do_DELETE = do_PATCH = proxy


http.server.ThreadingHTTPServer(("127.0.0.1", port), Front).serve_forever()
