#!/usr/bin/env python3
"""Serves the web build's site folder on 127.0.0.1 and prints its address.

usage: serve.py SITE_DIR [PORT] [--control]   (PORT 0 picks a free one; default 8080)

A request for a part of a file ("Range: bytes=N-") gets that part (206). With --control the
server reads lines on its standard input: "cut FILE" makes the next full download of FILE stop
after half of its bytes, as a dropped connection would (the browser tests resume from there);
"corrupt FILE" makes the next full download of FILE send all its bytes with one of them changed, as
damage on the way would, and prints "corrupted FILE" once it has been sent.
"""
import functools
import http.server
import os
import sys
import threading

CUTS = set()
CORRUPTS = set()


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".pack": "application/octet-stream",
                      ".webmanifest": "application/manifest+json"}

    def end_headers(self):
        # A rebuilt game is picked up on the next load.
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Accept-Ranges", "bytes")
        super().end_headers()

    def do_GET(self):
        file = self.translate_path(self.path)
        name = os.path.relpath(file, self.directory)
        wanted = self.headers.get("Range", "")
        cut = name in CUTS and not wanted
        corrupt = name in CORRUPTS and not wanted
        if (not wanted.startswith("bytes=") and not cut and not corrupt) or not os.path.isfile(file):
            return super().do_GET()
        with open(file, "rb") as f:
            data = f.read()
        if corrupt:
            CORRUPTS.discard(name)
            middle = len(data) // 2
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(file))
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data[:middle] + bytes([data[middle] ^ 0xFF]) + data[middle + 1:])
            self.wfile.flush()
            print(f"corrupted {name}", flush=True)
            return None
        if cut:
            CUTS.discard(name)
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(file))
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data[: len(data) // 2])
            self.wfile.flush()
            self.close_connection = True
            return None
        start = wanted[len("bytes="):].split("-", 1)[0]
        if not start.isdigit() or int(start) >= len(data):
            self.send_response(416)
            self.send_header("Content-Range", f"bytes */{len(data)}")
            self.end_headers()
            return None
        start = int(start)
        self.send_response(206)
        self.send_header("Content-Type", self.guess_type(file))
        self.send_header("Content-Range", f"bytes {start}-{len(data) - 1}/{len(data)}")
        self.send_header("Content-Length", str(len(data) - start))
        self.end_headers()
        self.wfile.write(data[start:])
        return None

    def log_message(self, format, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A browser that drops a download it no longer wants is no fault of the server.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


def control():
    for line in sys.stdin:
        words = line.split()
        if len(words) == 2 and words[0] == "cut":
            CUTS.add(words[1])
            print(f"cut {words[1]}", flush=True)
        elif len(words) == 2 and words[0] == "corrupt":
            CORRUPTS.add(words[1])
            print(f"corrupt {words[1]}", flush=True)


def main():
    args = [a for a in sys.argv[1:] if a != "--control"]
    if len(args) not in (1, 2):
        sys.exit(__doc__)
    port = int(args[1]) if len(args) == 2 else 8080
    if "--control" in sys.argv:
        threading.Thread(target=control, daemon=True).start()
    handler = functools.partial(Handler, directory=args[0])
    with Server(("127.0.0.1", port), handler) as server:
        print(f"Scrapbeat is served at http://127.0.0.1:{server.server_address[1]}/", flush=True)
        server.serve_forever()


if __name__ == "__main__":
    main()
