#!/usr/bin/env python3
"""Writes the site's service worker: app/web/sw.js with VERSION set to a hash of every file the
site serves, so that each build with other content has its own cache and replaces the last one.

usage: worker.py SW_TEMPLATE SITE_DIR
"""
import hashlib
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


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    template, site = sys.argv[1], sys.argv[2]
    with open(template, encoding="utf-8") as f:
        text = f.read()
    version = content_hash(site)
    with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as f:
        f.write(text.replace("@VERSION@", version))
    print(f"sw.js: version {version}")


if __name__ == "__main__":
    main()
