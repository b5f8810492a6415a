#!/usr/bin/env python3
"""Serves the page's folder as a static site, each file in its Brotli or gzip copy when
the browser accepts it (web/page_files.py writes them), with the types a browser needs
to run WebAssembly.  Prints its address, then nothing more; Ctrl-C stops it.

usage: serve.py [--port N] [--bind ADDRESS] FOLDER   (port 0: any free port)
"""
import argparse
import http.server
import os
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".woff2": "font/woff2",
    ".txt": "text/plain; charset=utf-8",
    ".json": "application/json",
    ".png": "image/png",
}
# Tried in this order; the first the browser accepts and that exists is sent.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class PageHandler(http.server.BaseHTTPRequestHandler):
    root = "."

    def do_GET(self):
        self.send_file(with_body=True)

    def do_HEAD(self):
        self.send_file(with_body=False)

    def send_file(self, with_body):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        file = os.path.realpath(os.path.join(self.root, path.lstrip("/")))
        if os.path.isdir(file):
            file = os.path.join(file, "index.html")
        inside = file == self.root or file.startswith(self.root + os.sep)
        if not inside or not os.path.isfile(file) or file.endswith((".br", ".gz")):
            self.send_error(404)
            return
        accepted = {part.split(";")[0].strip()
                    for part in self.headers.get("Accept-Encoding", "").split(",")}
        sent, encoding = file, None
        for name, suffix in ENCODINGS:
            if name in accepted and os.path.isfile(file + suffix):
                sent, encoding = file + suffix, name
                break
        with open(sent, "rb") as body:
            data = body.read()
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(file)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Vary", "Accept-Encoding")
        # Revalidated on every load: a new build is seen at once.
        self.send_header("Cache-Control", "no-cache")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        if with_body:
            self.wfile.write(data)

    def log_message(self, format, *args):
        pass  # no line per request


def main():
    parser = argparse.ArgumentParser(description="Serves the TALPORE page folder.")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("folder")
    options = parser.parse_args()
    PageHandler.root = os.path.realpath(options.folder)
    if not os.path.isdir(PageHandler.root):
        sys.exit(f"serve.py: no folder {options.folder}: run make web first")
    server = http.server.ThreadingHTTPServer((options.bind, options.port), PageHandler)
    host, port = server.server_address[:2]
    print(f"TALPORE in the browser: http://{host}:{port}/  (Ctrl-C stops the server)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
