#!/usr/bin/env python3
"""The web page's asset packages: what the menu needs is in the first download, stage 1 and then
what only later stages use follow, shared files come with the earliest pack that needs them, and a
level template never arrives before what it references."""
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
    def test_menu_stage1_and_later_stages(self):
        with tempfile.TemporaryDirectory() as root:
            assets, out = os.path.join(root, "assets"), os.path.join(root, "site")
            files = {
                "Prefabs/UI/Menu.json": '{"logo": "@Sprites/Logo", "shared": "@Sprites/Everywhere"}',
                "Sprites/Logo.png": "logo", "Sprites/Everywhere.png": "menu and levels",
                "Audio/ByCode.ogg": "loaded by path in code",
                "Prefabs/Stage/LevelController 1-1.json":
                    '{"a": "@Sprites/Shared", "b": "@Sprites/Everywhere", "c": "@Sprites/One"}',
                "Sprites/One.png": "stage 1 only", "Audio/Beats/1/base.ogg": "stage 1's beat",
                "Audio/BGM/Theme.ogg": "the music",
                "Prefabs/Stage/LevelController 2-1.json":
                    '{"a": "@Sprites/Shared", "b": "@Sprites/Own", "c": "@Prefabs/Part"}',
                "Prefabs/Part.json": '{"clip": "@Audio/Loop"}',
                "Sprites/Shared.png": "stages 1 and 2", "Sprites/Own.png": "own", "Sprites/Own.json": "{}",
                "Audio/Loop.ogg": "loop", "Audio/Beats/2/base.ogg": "stage 2's beat",
            }
            for rel, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(assets, rel)), exist_ok=True)
                with open(os.path.join(assets, rel), "w") as f:
                    f.write(text)
            sys.argv = ["sitepack.py", assets, out]
            sitepack.main()
            packs = {name: read_pack(os.path.join(out, name + ".pack")) for name in ("first", "stage1", "rest")}
            # The menu's own files; what stage 1 shares with stage 2 comes with stage 1; a stage's beat
            # tracks (loaded by path) come with its levels, the music with stage 1.
            self.assertEqual(sorted(packs["first"][0]), ["Audio/ByCode.ogg", "Prefabs/UI/Menu.json",
                                                         "Sprites/Everywhere.png", "Sprites/Logo.png"])
            self.assertEqual(sorted(packs["stage1"][0]), ["Audio/BGM/Theme.ogg", "Audio/Beats/1/base.ogg",
                                                          "Prefabs/Stage/LevelController 1-1.json",
                                                          "Sprites/One.png", "Sprites/Shared.png"])
            self.assertEqual(sorted(packs["rest"][0]), ["Audio/Beats/2/base.ogg", "Audio/Loop.ogg", "Prefabs/Part.json",
                                                        "Prefabs/Stage/LevelController 2-1.json", "Sprites/Own.json",
                                                        "Sprites/Own.png"])
            # A level template only ever arrives with everything it needs.
            self.assertEqual(packs["stage1"][0][-1], "Prefabs/Stage/LevelController 1-1.json")
            self.assertEqual(packs["rest"][0][-1], "Prefabs/Stage/LevelController 2-1.json")
            for _, contents in packs.values():
                for rel, data in contents.items():
                    self.assertEqual(data.decode(), files[rel])


if __name__ == "__main__":
    unittest.main()
