#!/usr/bin/env python3
"""Packs the resources store for the web page: first.pack holds what the menu and stage 1 need,
rest.pack what only stages 2 to 9 use, so a player can start while the rest downloads.

A pack is a little-endian uint32 index length, the index (JSON: [[path, size], ...]) and the files'
bytes one after the other. Files that nothing references are loaded by path from code; they and everything they
reference ("@path" fields, through referenced templates) form the first pack, except the level
templates of stages 2 to 9, which with what only they reference form the rest. Within the rest
the level templates come last, so a template is only ever present with everything it references.

usage: sitepack.py ASSETS_DIR OUT_DIR
"""
import json
import os
import re
import struct
import sys

LATER_STAGE = re.compile(r"^Prefabs/Stage/LevelController [2-9]-\d+\.json$")


def store_files(root):
    files = []
    for folder, _, names in os.walk(root):
        for name in names:
            files.append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return sorted(files)


def references(root, rel):
    """The store paths (without extension) a JSON file references with "@path" strings."""
    if not rel.endswith(".json"):
        return set()
    with open(os.path.join(root, rel), encoding="utf-8") as f:
        text = f.read()
    return set(re.findall(r'"@([^"]+)"', text))


def closure(start, by_stem, refs):
    seen, todo = set(), list(start)
    while todo:
        rel = todo.pop()
        if rel in seen:
            continue
        seen.add(rel)
        for stem in refs(rel):
            todo.extend(by_stem.get(stem, []))
    return seen


def write_pack(root, rels, out):
    index = [[rel, os.path.getsize(os.path.join(root, rel))] for rel in rels]
    head = json.dumps(index, separators=(",", ":")).encode()
    with open(out, "wb") as f:
        f.write(struct.pack("<I", len(head)))
        f.write(head)
        for rel in rels:
            with open(os.path.join(root, rel), "rb") as src:
                f.write(src.read())


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    root, out_dir = sys.argv[1], sys.argv[2]
    files = store_files(root)
    by_stem = {}
    for rel in files:
        by_stem.setdefault(os.path.splitext(rel)[0], []).append(rel)
    cache = {}

    def refs(rel):
        if rel not in cache:
            cache[rel] = references(root, rel)
        return cache[rel]

    # What nothing references is loaded by path from code: those files, and all they reference, are
    # needed from the start unless they are later stages' level templates.
    referenced = {file for rel in files for stem in refs(rel) for file in by_stem.get(stem, [])}
    early_roots = [rel for rel in files if rel not in referenced and not LATER_STAGE.match(rel)]
    early = closure(early_roots, by_stem, refs)
    rest = sorted(set(files) - early, key=lambda rel: (bool(LATER_STAGE.match(rel)), rel))
    first = [rel for rel in files if rel not in set(rest)]
    os.makedirs(out_dir, exist_ok=True)
    write_pack(root, first, os.path.join(out_dir, "first.pack"))
    write_pack(root, rest, os.path.join(out_dir, "rest.pack"))
    for name, rels in (("first", first), ("rest", rest)):
        size = sum(os.path.getsize(os.path.join(root, rel)) for rel in rels)
        print(f"{name}.pack: {len(rels)} files, {size / 1e6:.1f} MB")


if __name__ == "__main__":
    main()
