#!/usr/bin/env python3
"""The same game natively and in WebAssembly: runs the autoplay bot through all nine stages with the
native headless build and with the node build, then compares the two dumps and the last frames.

Both runs use the same fresh data folder path, so the log lines naming it match. Web request
outcomes arrive at the same simulated time in both, but libcurl and node word their failures
differently, so a failed request's line is compared up to its reason. The dumps must be
equal member for member; the screenshots are compared pixel by pixel and the count of differing
pixels is reported. Exit status 0 when both are identical, 1 otherwise.

usage: compare_autoplay.py NATIVE_BINARY NODE_JS [--keep DIR]
"""
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib


def read_png(path):
    """(width, height, rows of RGBA bytes) of an 8-bit RGBA or RGB PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    at, chunks, width = 8, [], 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError(path + ": only 8-bit RGB(A) PNGs are read")
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            chunks.append(body)
        at += 12 + length
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line) if channels == 4 else
                    b"".join(bytes(line[i:i + 3]) + b"\xff" for i in range(0, stride, 3)))
        previous = line
    return width, height, rows


def differing_pixels(a, b):
    (wa, ha, ra), (wb, hb, rb) = a, b
    if (wa, ha) != (wb, hb):
        return None
    return sum(1 for x, y in zip(ra, rb) for i in range(0, len(x), 4) if x[i:i + 4] != y[i:i + 4])


def run(command, data_dir, out_dir, name):
    shutil.rmtree(data_dir, ignore_errors=True)
    dump, shot = os.path.join(out_dir, name + ".json"), os.path.join(out_dir, name + ".png")
    started = time.monotonic()
    result = subprocess.run(command + ["--headless", "--autoplay", "--data-dir", data_dir, "--dump", dump,
                                       "--screenshot", shot], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    seconds = time.monotonic() - started
    if result.returncode != 0:
        sys.exit(f"{name} autoplay failed with status {result.returncode}:\n{result.stderr.decode()[-2000:]}")
    with open(dump) as f:
        state = json.load(f)
    state["log"] = [re.sub(r"^(warning: WebRequest: GET \S+ failed: ).*", r"\1...", line)
                    for line in state.get("log", [])]
    return state, shot, seconds


def describe(path, a, b, out, limit=12):
    """Appends where two JSON values differ (at most `limit` places)."""
    if len(out) >= limit:
        return
    if isinstance(a, dict) and isinstance(b, dict):
        for key in list(a) + [k for k in b if k not in a]:
            describe(f"{path}.{key}", a.get(key), b.get(key), out, limit)
    elif isinstance(a, list) and isinstance(b, list) and len(a) == len(b):
        for i, (x, y) in enumerate(zip(a, b)):
            describe(f"{path}[{i}]", x, y, out, limit)
    elif a != b:
        out.append(f"{path}: native {json.dumps(a)[:160]} / web {json.dumps(b)[:160]}")


def main():
    args = sys.argv[1:]
    keep = None
    if "--keep" in args:
        keep = args[args.index("--keep") + 1]
        del args[args.index("--keep"):args.index("--keep") + 2]
    if len(args) != 2:
        sys.exit(__doc__)
    native, node_js = args
    out_dir = keep or tempfile.mkdtemp(prefix="scrapbeat-compare-")
    os.makedirs(out_dir, exist_ok=True)
    data_dir = os.path.join(out_dir, "data")
    a, shot_a, time_a = run([native], data_dir, out_dir, "native")
    b, shot_b, time_b = run(["node", node_js], data_dir, out_dir, "web")
    print(f"autoplay of all nine stages: native {time_a:.1f} s, node {time_b:.1f} s")
    places = []
    describe("dump", a, b, places)
    members = [key for key in sorted(set(a) | set(b)) if a.get(key) != b.get(key)]
    pixels = differing_pixels(read_png(shot_a), read_png(shot_b))
    print("dump members that differ: " + (", ".join(members) if members else "none"))
    for place in places:
        print("  " + place)
    print("screenshot pixels that differ: " + ("sizes differ" if pixels is None else str(pixels)))
    if not keep:
        shutil.rmtree(out_dir, ignore_errors=True)
    sys.exit(0 if not members and pixels == 0 else 1)


if __name__ == "__main__":
    main()
