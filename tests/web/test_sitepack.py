#!/usr/bin/env python3
"""The web page's asset packages: what the first stage needs is in the first download, what only
later stages use follows, shared files stay first, and a level template never arrives before what
it references."""
import json
import os
import struct
import sys
import tempfile
import unittest

from tools.sitepack import sitepack


def read_pack(path):
    with open(path, "rb") as f:
        data = f.read()
    (length,) = struct.unpack("<I", data[:4])
    index, at, files = json.loads(data[4:4 + length]), 4 + length, {}
    for rel, size in index:
        files[rel] = data[at:at + size]
        at += size
    assert at == len(data)
    return [rel for rel, _ in index], files


class SplitTest(unittest.TestCase):
    def test_later_stages_follow_and_shared_files_stay_first(self):
        with tempfile.TemporaryDirectory() as root:
            assets, out = os.path.join(root, "assets"), os.path.join(root, "site")
            files = {
                "Prefabs/Stage/LevelController 1-1.json": '{"sprite": "@Sprites/Shared"}',
                "Prefabs/Stage/LevelController 2-1.json":
                    '{"a": "@Sprites/Shared", "b": "@Sprites/Own", "c": "@Prefabs/Part"}',
                "Prefabs/Part.json": '{"clip": "@Audio/Loop"}',
                "Sprites/Shared.png": "shared", "Sprites/Own.png": "own", "Sprites/Own.json": "{}",
                "Audio/Loop.ogg": "loop", "Audio/ByCode.ogg": "loaded by path in code",
            }
            for rel, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(assets, rel)), exist_ok=True)
                with open(os.path.join(assets, rel), "w") as f:
                    f.write(text)
            sys.argv = ["sitepack.py", assets, out]
            sitepack.main()
            first, first_bytes = read_pack(os.path.join(out, "first.pack"))
            rest, rest_bytes = read_pack(os.path.join(out, "rest.pack"))
            self.assertEqual(sorted(first), ["Audio/ByCode.ogg", "Prefabs/Stage/LevelController 1-1.json",
                                             "Sprites/Shared.png"])
            self.assertEqual(sorted(rest), ["Audio/Loop.ogg", "Prefabs/Part.json",
                                            "Prefabs/Stage/LevelController 2-1.json", "Sprites/Own.json",
                                            "Sprites/Own.png"])
            self.assertEqual(rest[-1], "Prefabs/Stage/LevelController 2-1.json")
            for rel, data in {**first_bytes, **rest_bytes}.items():
                self.assertEqual(data.decode(), files[rel])


if __name__ == "__main__":
    unittest.main()
