#!/usr/bin/env python3
"""Writes the screen templates (assets/Prefabs/UI/), their animator states (assets/Animations/UI/)
and the drawing-colour materials (assets/Materials/Draw*.json) from tools/uigen/screens.py.

    python3 -m tools.uigen.uigen           rewrite the files (from the repository root)
    python3 -m tools.uigen.uigen --check   exit 1 if a committed file differs from a fresh build

Standard library only; the output is byte-reproducible. Before writing, every template is checked:
sibling names unique, ids unique, and every "#id" it uses defined in the same template.
"""
import json
import os
import sys

from tools.uigen import kit, screens

ASSETS = os.path.join(kit.ROOT, "assets")


def references(value):
    if isinstance(value, str):
        if value.startswith("#") and len(value) > 1 and not _is_colour(value):
            yield value[1:]
    elif isinstance(value, dict):
        for v in value.values():
            yield from references(v)
    elif isinstance(value, list):
        for v in value:
            yield from references(v)


def _is_colour(value):
    return len(value) in (7, 9) and all(c in "0123456789abcdefABCDEF" for c in value[1:])


def ids(node):
    if "id" in node:
        yield node["id"]
    for child in node.get("children", []):
        yield from ids(child)


def fields_of(node):
    for c in node.get("components", []):
        yield c.get("fields", {})
    for child in node.get("children", []):
        yield from fields_of(child)


def shared_names(node):
    """Objects whose children share a name (animation paths and look-ups would be ambiguous)."""
    names = [c["name"] for c in node.get("children", [])]
    if len(set(names)) != len(names):
        yield node["name"]
    for child in node.get("children", []):
        yield from shared_names(child)


def check(path, value):
    if not path.startswith(screens.UI):
        return []
    problems = []
    all_ids = list(ids(value))
    twice = sorted({i for i in all_ids if all_ids.count(i) > 1})
    if twice:
        problems.append("%s: ids used twice: %s" % (path, ", ".join(twice)))
    missing = sorted({r for f in fields_of(value) for r in references(f)} - set(all_ids))
    if missing:
        problems.append("%s: undefined %s" % (path, ", ".join("#" + m for m in missing)))
    problems += ["%s: children of %s share a name" % (path, n) for n in shared_names(value)]
    return problems


def _has(node, type_name):
    return any(c["type"] == type_name for c in node.get("components", []))


def _covers_parent(node):
    r = node.get("rect", {})
    return r.get("anchorMin") == [0, 0] and r.get("anchorMax") == [1, 1] and r.get("sizeDelta") == [0, 0]


def keep_clear_of_insets(root):
    """A screen keeps its buttons and texts clear of the screen's top and bottom insets (a notch, a
    system bar): its root gets a SafeArea, and the full-screen backdrops right under it bleed back
    out to the screen's edges. A screen that is one full-screen picture (the transition, the input
    blocker) covers the whole screen as it is."""
    if _has(root, "Image"):
        return root
    root.setdefault("components", []).append({"type": "SafeArea"})
    for child in root.get("children", []):
        if _covers_parent(child) and _has(child, "Image"):
            child.setdefault("components", []).append({"type": "SafeArea", "fields": {"bleed": True}})
    return root


def build():
    outputs = {}
    for builder in screens.BUILDERS:
        for path, value in builder().items():
            if path in outputs:
                raise ValueError(path + " is built twice")
            if path.startswith(screens.UI) and path != screens.UI + "StageButton.json":
                value = keep_clear_of_insets(value)
            outputs[path] = kit.dumps(value)
    return outputs


def main(argv):
    only_check = "--check" in argv
    outputs = build()
    problems = []
    for path, text in outputs.items():
        problems += check(path, json.loads(text))
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        return 1
    stale = []
    for path, text in sorted(outputs.items()):
        target = os.path.join(ASSETS, path)
        current = open(target, encoding="utf-8").read() if os.path.exists(target) else None
        if current == text:
            continue
        if only_check:
            stale.append(path)
            continue
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        print("wrote assets/" + path)
    for path in stale:
        print("out of date: assets/" + path, file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
