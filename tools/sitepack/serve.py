#!/usr/bin/env python3
"""Serves the web build's site folder on 127.0.0.1 and prints its address.

usage: serve.py SITE_DIR [PORT] [--control]   (PORT 0 picks a free one; default 8080)

Text (the page, its scripts, the manifest, the logo) goes out gzip-compressed to a browser that
accepts it, as static hosts send it. A request for a part of a file ("Range: bytes=N-") gets that
part (206). With --control the
server reads lines on its standard input: "cut FILE" makes the next full download of FILE stop
after half of its bytes, as a dropped connection would (the browser tests resume from there);
"corrupt FILE" makes the next full download of FILE send all its bytes with one of them changed, as
damage on the way would, and prints "corrupted FILE" once it has been sent; "stall FILE" makes the
next full download of FILE send half of its bytes and wait until "drop FILE" cuts it there (so that
the half surely arrives before the cut); "hold FILE" holds the
next request for a part of FILE back, saying "held FILE bytes=N-", until "release FILE"; and
"sent" answers "sent N" with the bytes sent so far, headers included (what the benches count on
the wire, whichever thread or worker of the page asked).
"""
import functools
import gzip
import http.server
import os
import sys
import threading

TEXT = (".html", ".js", ".json", ".webmanifest", ".svg")
CUTS = set()
CORRUPTS = set()
HOLDS = {}
STALLS = {}
SENT = [0]
SENT_LOCK = threading.Lock()


class Counted:
    """A connection's output that adds what is written to SENT."""

    def __init__(self, out):
        self.out = out

    def write(self, data):
        with SENT_LOCK:
            SENT[0] += len(data)
        return self.out.write(data)

    def __getattr__(self, name):
        return getattr(self.out, name)


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".pack": "application/octet-stream",
                      ".webmanifest": "application/manifest+json"}

    def setup(self):
        super().setup()
        self.wfile = Counted(self.wfile)

    def end_headers(self):
        # A rebuilt game is picked up on the next load.
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Accept-Ranges", "bytes")
        super().end_headers()

    def send_text(self, file):
        with open(file, "rb") as f:
            data = gzip.compress(f.read(), mtime=0)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(file))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        file = self.translate_path(self.path)
        if os.path.isdir(file) and self.path.split("?", 1)[0].endswith("/"):
            file = os.path.join(file, "index.html")
        name = os.path.relpath(file, self.directory)
        wanted = self.headers.get("Range", "")
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        if accepts and not wanted and name.endswith(TEXT) and os.path.isfile(file):
            return self.send_text(file)
        stall = STALLS.get(name) if not wanted else None
        cut = (name in CUTS or stall is not None) and not wanted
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
            if stall:
                print(f"stalled {name}", flush=True)
                stall.wait()
                STALLS.pop(name, None)
            self.close_connection = True
            return None
        start = wanted[len("bytes="):].split("-", 1)[0]
        if not start.isdigit() or int(start) >= len(data):
            self.send_response(416)
            self.send_header("Content-Range", f"bytes */{len(data)}")
            self.end_headers()
            return None
        start = int(start)
        held = HOLDS.get(name)
        if held:
            print(f"held {name} {wanted}", flush=True)
            held.wait()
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
        elif len(words) == 2 and words[0] == "stall":
            STALLS[words[1]] = threading.Event()
            print(f"stall {words[1]}", flush=True)
        elif len(words) == 2 and words[0] == "drop" and words[1] in STALLS:
            STALLS[words[1]].set()
        elif len(words) == 2 and words[0] == "hold":
            HOLDS[words[1]] = threading.Event()
            print(f"hold {words[1]}", flush=True)
        elif len(words) == 2 and words[0] == "release" and words[1] in HOLDS:
            HOLDS.pop(words[1]).set()
        elif words == ["sent"]:
            with SENT_LOCK:
                print(f"sent {SENT[0]}", flush=True)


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
