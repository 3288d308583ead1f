#!/usr/bin/env python3
"""Finishes the site: writes gzip copies of the large downloads (the page fetches FILE.gz and
unpacks it itself, so any static host sends them compressed), packs.json with each package's size
and SHA-256 (the page and the service worker refuse a package that does not match), then the
service worker, app/web/sw.js with VERSION set to a hash of every file the site serves, so that each
build with other content has its own cache and replaces the last one, and PACKS to the packages'
sizes and hashes.

usage: finish.py SW_TEMPLATE SITE_DIR
"""
import gzip
import hashlib
import json
import os
import sys


def content_hash(site):
    digest = hashlib.sha256()
    for folder, _, names in sorted(os.walk(site)):
        for name in sorted(names):
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, site).replace(os.sep, "/")
            if rel == "sw.js" or rel.endswith(".gz"):
                continue
            digest.update(rel.encode() + b"\0")
            with open(path, "rb") as f:
                digest.update(hashlib.sha256(f.read()).digest())
    return digest.hexdigest()[:16]


COMPRESSED = ("scrapbeat.wasm", "first.pack", "rest.pack")


def compress(site):
    for name in COMPRESSED:
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        # No time stamp in the header: the same build gives the same bytes.
        packed = gzip.compress(data, compresslevel=9, mtime=0)
        with open(os.path.join(site, name + ".gz"), "wb") as f:
            f.write(packed)
        print(f"{name}.gz: {len(data) / 1e6:.2f} MB to {len(packed) / 1e6:.2f} MB")


PACKS = ("first.pack", "rest.pack")


def pack_checks(site):
    """{file: {"size": bytes, "sha256": hex}} for each package as it is served, plain and gzipped."""
    checks = {}
    for name in PACKS:
        for file in (name, name + ".gz"):
            with open(os.path.join(site, file), "rb") as f:
                data = f.read()
            checks[file] = {"size": len(data), "sha256": hashlib.sha256(data).hexdigest()}
    return checks


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    template, site = sys.argv[1], sys.argv[2]
    with open(template, encoding="utf-8") as f:
        text = f.read()
    compress(site)
    checks = json.dumps(pack_checks(site), sort_keys=True)
    with open(os.path.join(site, "packs.json"), "w", encoding="utf-8") as f:
        f.write(checks + "\n")
    version = content_hash(site)
    with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as f:
        f.write(text.replace("@VERSION@", version).replace("'@PACKS@'", checks))
    print(f"sw.js: version {version}")


if __name__ == "__main__":
    main()
