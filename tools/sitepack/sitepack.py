#!/usr/bin/env python3
"""Packs the resources store for the web page in three downloads, so that the menu is up as soon as
possible and play starts while the rest arrives: first.pack holds what the menu needs, stage1.pack
what only stage 1 adds (fetched once the menu takes taps), rest.pack what only stages 2 to 9 use.

A pack is a little-endian uint32 index length, the index (JSON: [[path, size], ...]) and the files'
bytes one after the other. Files that nothing references are loaded by path from code; they and
everything they reference ("@path" fields, through referenced templates) are needed from the
start, except what belongs to a stage: its level templates and its beat tracks (the level loads
those by path), and the music, which comes with stage 1. A stage's files with what only they reference go into its pack; what stage 1
shares with later stages comes with stage 1. Within a pack the level templates come last, so a
template is only ever present with everything it references (and its beat tracks).

usage: sitepack.py ASSETS_DIR OUT_DIR
"""
import json
import os
import re
import struct
import sys

LEVEL = re.compile(r"^Prefabs/Stage/LevelController ([1-9])-\d+\.json$")
BEATS = re.compile(r"^Audio/Beats/([1-9])/")
# The music is loaded by path too and waited for while the packages arrive: the menu starts without
# it and it comes with stage 1.
MUSIC = re.compile(r"^Audio/BGM/")
PACKS = ("first", "stage1", "rest")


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


def stage_of(rel):
    """The stage a file loaded by path belongs to, or None for what the menu needs."""
    if MUSIC.match(rel):
        return 1
    found = LEVEL.match(rel) or BEATS.match(rel)
    return int(found.group(1)) if found else None


def write_pack(root, rels, out):
    index = [[rel, os.path.getsize(os.path.join(root, rel))] for rel in rels]
    head = json.dumps(index, separators=(",", ":")).encode()
    with open(out, "wb") as f:
        f.write(struct.pack("<I", len(head)))
        f.write(head)
        for rel in rels:
            with open(os.path.join(root, rel), "rb") as src:
                f.write(src.read())


def split(root, files):
    """The files of each pack, in the order they are written."""
    by_stem = {}
    for rel in files:
        by_stem.setdefault(os.path.splitext(rel)[0], []).append(rel)
    cache = {}

    def refs(rel):
        if rel not in cache:
            cache[rel] = references(root, rel)
        return cache[rel]

    referenced = {file for rel in files for stem in refs(rel) for file in by_stem.get(stem, [])}
    roots = [rel for rel in files if rel not in referenced]
    menu = closure([rel for rel in roots if stage_of(rel) is None], by_stem, refs)
    stage1 = closure([rel for rel in roots if stage_of(rel) == 1], by_stem, refs) - menu
    rest = set(files) - menu - stage1
    def templates_last(rel):
        return (bool(LEVEL.match(rel)), rel)

    return {"first": sorted(menu, key=templates_last), "stage1": sorted(stage1, key=templates_last),
            "rest": sorted(rest, key=templates_last)}


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    root, out_dir = sys.argv[1], sys.argv[2]
    packs = split(root, store_files(root))
    os.makedirs(out_dir, exist_ok=True)
    for name in PACKS:
        write_pack(root, packs[name], os.path.join(out_dir, name + ".pack"))
        size = sum(os.path.getsize(os.path.join(root, rel)) for rel in packs[name])
        print(f"{name}.pack: {len(packs[name])} files, {size / 1e6:.2f} MB")


if __name__ == "__main__":
    main()
