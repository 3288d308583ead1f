"""The level generator's placement rules: each broken description is refused with its reason.

Run by CTest (python3 -m unittest levelgen_test, from this folder, with the repository root on
PYTHONPATH)."""
import copy
import json
import os
import sys
import unittest

from tools.common import png
from tools.levelgen import fillshapes, levelgen

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))

MANIFEST = levelgen.load(os.path.join(ROOT, "content", "art", "stickers.json"))
DECOR = levelgen.load(os.path.join(ROOT, "content", "art", "decor.json"))
COLOURS = levelgen.hud_fill_colours(os.path.join(ROOT, "assets"))

# Stage 2: a decoration sits at the right edge around x 3.1, y 0.5; the allowed area ends at x 3.1.
FILLING = {
    "scored": True,
    "filling": {"shape": "Flower", "at": [0.2, 0.8], "size": 2.2, "colour": 0},
    "stickers": [
        {"art": "leaf", "target": [-1.5, 1.9], "beat": "drums"},
        {"art": "butterfly", "target": [1.8, 2.1], "beat": "bass"},
        {"art": "mushroom", "target": [-1.5, -0.5], "beat": "pad"},
        {"art": "snail", "target": [1.75, -0.55], "beat": "lead"},
    ],
}


def problems(desc, stage=2):
    return levelgen.Level(stage, 1, desc, MANIFEST, DECOR, COLOURS).check()


def changed(edit, base=FILLING):
    desc = copy.deepcopy(base)
    edit(desc)
    return desc


def target(i, x, y):
    def edit(d):
        d["stickers"][i]["target"] = [x, y]
    return edit


def without_filling(d):
    del d["filling"]


# A music display along the bottom of the page, clear of every target and of the filling area.
SPECTRUM = {"at": [0.2, -2.6], "bars": 8, "colour": "#e0709f"}


def spectrum(**change):
    def edit(d):
        d["spectrum"] = dict(SPECTRUM, **change)
    return edit


class PlacementRules(unittest.TestCase):
    def test_a_good_level_passes(self):
        self.assertEqual(problems(FILLING), [])
        self.assertEqual(problems(changed(without_filling)), [])
        self.assertEqual(problems(changed(spectrum())), [])

    def test_broken_levels_are_refused(self):
        cases = [
            ("two targets on each other", target(0, 1.7, 2.0), "stickers 0 and 1 overlap at their target spots"),
            ("target over a decoration", target(3, 2.5, 0.5), "sticker 3 (snail) touches a border at its target"),
            ("target off the page", target(0, -3.5, 1.0), "sticker 0 (leaf) leaves the allowed area at its target"),
            ("two stickers, one beat", lambda d: d["stickers"][1].update(beat="drums"), "different beat layer"),
            ("a beat that does not exist", lambda d: d["stickers"][1].update(beat="kazoo"), "different beat layer"),
            ("no such sticker art", lambda d: d["stickers"][1].update(art="whale"), "no art named 'whale'"),
            ("fill area over a target", lambda d: d["filling"].update(at=[1.2, 1.4]),
             "the filling area overlaps sticker 1 at its target spot"),
            ("fill area off the page", lambda d: d["filling"].update(at=[0.2, 4.6]),
             "the filling area leaves the allowed area"),
            ("no such fill shape", lambda d: d["filling"].update(shape="Squircle"), "no fill shape named"),
            ("a fill colour the HUD lacks", lambda d: d["filling"].update(colour=4), "fill colour is an index"),
            ("filling and drawing", lambda d: d.update(drawing=True), "a drawing phase or a filling phase"),
            ("filling, unscored", lambda d: d.update(scored=False), "a filling level is scored"),
            ("filling with 5 stickers",
             lambda d: d["stickers"].append({"art": "bee", "target": [0.2, -1.0], "beat": "chords"}),
             "a filling level has 4 stickers"),
            ("3 stickers, no filling", lambda d: (without_filling(d), d["stickers"].pop()), "4 or 5 shares"),
            # The bars jump well above their feet: that room counts, not only the bars at rest.
            ("bars jumping into a target", spectrum(at=[1.5, -2.0]), "the spectrum reaches sticker 3 at its target"),
            ("bars into the filling area", spectrum(at=[0.2, -0.9], bars=2), "the spectrum reaches the filling area"),
            ("bars off the page", spectrum(at=[0.2, -4.6]), "the spectrum leaves the allowed area"),
            ("no bars", spectrum(bars=0), "the spectrum has 1 to"),
            ("bars on each other", spectrum(spacing=0.1), "bars are at least"),
            ("a colour by name", spectrum(colour="pink"), "the spectrum's colour is"),
        ]
        for what, edit, reason in cases:
            with self.subTest(what):
                found = problems(changed(edit))
                self.assertTrue(any(reason in p for p in found), f"{reason!r} not in {found}")

    def test_free_placement_spots_follow_the_same_rules(self):
        # Stage 1 levels are not scored: "rest" suggests each sticker's spot on the page.
        free = changed(lambda d: (without_filling(d), d.update(scored=False),
                                  [s.update(rest=s.pop("target")) for s in d["stickers"]]))
        crowded = changed(lambda d: d["stickers"][0].update(rest=[1.7, 2.0]), free)
        self.assertEqual(problems(free), [])
        self.assertIn("stickers 0 and 1 overlap at their target spots", problems(crowded))


class FillShapes(unittest.TestCase):
    def test_every_shape_grows_inside_itself_and_fits_its_sprite(self):
        for name in fillshapes.SHAPES:
            with self.subTest(name):
                fillshapes.outline(name)  # raises otherwise

    def test_an_outline_that_turns_back_is_refused(self):
        # A crescent: from its centre, the inner edge runs back against the outer one.
        outline = [(0.8, 0.0), (0.0, 0.8), (-0.8, 0.0), (-0.2, 0.1), (0.0, 0.3), (0.2, 0.1)]
        with self.assertRaisesRegex(ValueError, "turns back"):
            fillshapes._check_star_shaped("Crescent", outline)

    def test_the_area_is_opaque_pure_white_inside_and_clear_outside(self):
        width, height, rows = png.read_rgba(fillshapes.sprites("Heart")["Heart.png"])
        centre = rows[height // 2][width // 2 * 4:width // 2 * 4 + 4]
        corner = rows[0][0:4]
        self.assertEqual(tuple(centre), (255, 255, 255, 255))
        self.assertEqual(corner[3], 0)


if __name__ == "__main__":
    unittest.main()
