#!/usr/bin/env python3
"""Turns the level descriptions under content/levels/ into level templates under
assets/Prefabs/Stage/ ("LevelController <stage>-<level>.json"), with the filling areas' sprites and
render textures; the target renderer (tools/targets) then draws the target picture of every level
scored by target spots into assets/Sprites/Targets/<stage>-<level>.png.

Regenerate everything (templates, fill sprites, render textures and target pictures):

    tools/levelgen/build.sh            # builds the target renderer, then runs both generators
    tools/levelgen/build.sh --check    # verifies only: exit 1 when a level is broken or stale

Or step by step:

    python3 -m tools.levelgen.levelgen [--check] [--targetgen PATH]   # from the repository root

A description names the stickers (art from content/art/stickers.json), the spot on the page each
sticker belongs on ("target", world units; a free-placement level may give "rest" instead, its
suggested spot), the beat layer each sticker owns, and the level's optional phases: "drawing": true,
or "filling": {"shape": a name of fillshapes.SHAPES, "at": [x, y], "size": the area's width in
units, "colour": the index of the HUD's fill colour that earns the bonus}; and an optional music
display, "spectrum": {"at": [x, y] the foot of the row's middle, "bars": how many, "colour":
"#rrggbb" or "#rrggbbaa", "spacing": units from one bar to the next (optional)}, a row of bars on
the page that jump with the beat layers of the placed stickers. Stickers rest in the pencil case.
The generator lays out the page, the pencil case, the allowed area and the borders around it and
around the printed decorations (content/art/decor.json), the filling area with its coverage camera
and gauge, and checks that every sticker on its target is an accepted drop: inside the allowed
area, clear of every border and of every other sticker; the filling area and the room the bars jump
in are clear of every target too. --check only verifies, and also that the committed outputs are
what the descriptions make. --targetgen runs the target renderer (tools/targets) after writing.
"""
import json
import math
import os
import subprocess
import sys

from tools.common.geometry import convex_hull
from tools.levelgen import fillshapes


ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CONTENT = os.path.join(ROOT, "content")
ASSETS = os.path.join(ROOT, "assets")
STAGE_FOLDER = os.path.join("Prefabs", "Stage")
FILL_FOLDER = os.path.join("Sprites", "Fill")
TARGET_FOLDER = os.path.join("Sprites", "Targets")
TEXTURE_FOLDER = "RenderTextures"
HUD_TEMPLATE = os.path.join("Prefabs", "UI", "Gameplay.json")

# World layout, in units. The page lies in the z = 0 plane; the camera looks at it along +Z.
PAGE_CENTRE = (0.0, 0.7)
PAGE_SIZE = (7.0, 10.0)
# The allowed area is the paper as the page sprite draws it (its edges at x 3.42, y 5.62 and y -4.2),
# right of the spiral binding (x -3.0): a sticker that lies on the paper is on the page, and the
# borders around the area lie off the paper.
INSIDE_CENTRE = (0.21, 0.71)
INSIDE_SIZE = (6.42, 9.82)
BORDER_THICKNESS = 0.6
# The stickers resting in the pencil case reach up to just under the paper (y -4.3), so the border
# under the area is a thin strip above them: an overlap that began before a press counts down when
# it ends, and would cancel the count of a border touched on the page.
BOTTOM_BORDER_THICKNESS = 0.08
PENCIL_CASE = (0.0, -5.45)
STICKER_Z = -0.1
SPRITE_PIXELS_PER_UNIT = 100.0
STICKER_PIXELS = 256
DRAW_LAYER = 8     # physics layer of the drawing area
STICKER_SORT = 10
BEATS = ["drums", "percussion", "bass", "chords", "lead", "arpeggio", "pad"]

# Filling. The area and the fill are on their own layer, which only the coverage camera sees; the
# area lies just in front of the page so that the pointer's 2D ray meets it before the page's
# allowed area. The fill grows from FILL_START by fillingSpeed each frame and covers the area at
# a scale of 1 after FILL_FRAMES frames (at 60 frames a second, plus the one-second charge, a hold
# of about 3.5 s).
FILL_LAYER = 9
FILL_Z = -0.02
FILL_SORT = STICKER_SORT + 1   # above the tutorial dimmer, under the stickers' sparkles
FILL_START = 0.05
FILL_FRAMES = 150
FILL_COLLIDER_POINTS = 32
COVERAGE_PIXELS = 128
PEN_SCALE = 0.5        # the filling component scales the pen by 1.6 when it starts
PEN_TIP = 0.44         # the nib's tip lies this far below the pen sprite's centre (sprite units)
PEN_SORT = 16
GAUGE_SIZE = (720, 72)  # reference pixels; UI/Gauge is 600 x 60
GAUGE_Y = 610           # reference pixels above the bottom of the screen, clear of the banner, the HUD's fill panel and hint

# The music display. Its bar sprite is drawn at twice the page's resolution, so the row is built at
# half scale; a bar at rest is BAR_SIZE units, its foot on the sprite's centre, and it stretches
# upwards only. The row keeps SPECTRUM_REACH times the resting height clear above its feet: with
# four beat layers playing a bar stays under it nearly all the time, and a rare taller jump passes
# behind the stickers, which are drawn over the bars.
SPECTRUM_SPRITE = "Sprites/VFX/MusicBar"
SPECTRUM_SCALE = 0.5
BAR_SIZE = (0.18, 0.44)
SPECTRUM_REACH = 2.5
SPECTRUM_SPACING = 0.4
SPECTRUM_Z = -0.003    # over the printed decorations, under the stickers
MAX_BARS = 24


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def hud_fill_colours(assets):
    """The HUD's fill colours (UIGameplay.fillColor): a level's colorFilling indexes them, and its
    fill starts in that colour (the target picture shows it)."""
    def find(node):
        for c in node.get("components", []):
            if c.get("type") == "UIGameplay" and "fillColor" in c.get("fields", {}):
                return c["fields"]["fillColor"]
        for child in node.get("children", []):
            found = find(child)
            if found:
                return found
        return None
    colours = find(load(os.path.join(assets, HUD_TEMPLATE)))
    if not colours:
        raise ValueError(f"{HUD_TEMPLATE} lists no fill colours (UIGameplay.fillColor)")
    return colours


# --- geometry ------------------------------------------------------------------------------------

def translate(points, dx, dy):
    return [(x + dx, y + dy) for x, y in points]


def rotate(points, degrees):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return [(x * c - y * s, x * s + y * c) for x, y in points]


def box(cx, cy, w, h):
    return [(cx - w / 2, cy - h / 2), (cx + w / 2, cy - h / 2), (cx + w / 2, cy + h / 2), (cx - w / 2, cy + h / 2)]


def axes(poly):
    for i in range(len(poly)):
        x1, y1 = poly[i]
        x2, y2 = poly[(i + 1) % len(poly)]
        yield (y1 - y2, x2 - x1)


def overlap(a, b, margin=0.0):
    """Separating-axis test of two convex polygons; True when they overlap by more than `margin`."""
    for ax, ay in list(axes(a)) + list(axes(b)):
        length = math.hypot(ax, ay)
        if length == 0:
            continue
        ax, ay = ax / length, ay / length
        pa = [x * ax + y * ay for x, y in a]
        pb = [x * ax + y * ay for x, y in b]
        if max(pa) <= min(pb) + margin or max(pb) <= min(pa) + margin:
            return False
    return True


def inside(poly, rect):
    cx, cy, w, h = rect
    return all(cx - w / 2 < x < cx + w / 2 and cy - h / 2 < y < cy + h / 2 for x, y in poly)


def clear_of_page(shape, what, meets, targets, borders, area):
    """What keeps a shape on the page from its place: leaving the allowed area, touching a border,
    or meeting a sticker's target spot."""
    problems = []
    if not inside(shape, area):
        problems.append(f"{what} leaves the allowed area")
    if any(overlap(shape, b) for b in borders):
        problems.append(f"{what} touches a border")
    for i, p in enumerate(targets):
        if overlap(shape, p, margin=0.02):
            problems.append(f"{what} {meets} sticker {i} at its target spot")
    return problems


# --- template pieces -----------------------------------------------------------------------------

def obj(name, components=(), children=(), position=(0, 0, 0), rotation=None, scale=None, tag=None, layer=None,
        active=True, id_=None, rect=None):
    node = {"name": name}
    if id_:
        node["id"] = id_
    if tag:
        node["tag"] = tag
    if layer is not None:
        node["layer"] = layer
    if not active:
        node["active"] = False
    if rect is not None:
        node["rect"] = rect
    else:
        transform = {"position": [round(v, 4) for v in position]}
        if rotation is not None:
            transform["rotation"] = rotation
        if scale is not None:
            transform["scale"] = scale
        node["transform"] = transform
    if components:
        node["components"] = list(components)
    if children:
        node["children"] = list(children)
    return node


def comp(type_, fields=None, id_=None):
    c = {"type": type_}
    if id_:
        c["id"] = id_
    if fields:
        c["fields"] = fields
    return c


def sprite(path, order, colour=None, id_=None):
    fields = {"sprite": "@" + path, "sortingOrder": order}
    if colour:
        fields["color"] = colour
    return comp("SpriteRenderer", fields, id_=id_)


def trigger_box(w, h):
    return comp("BoxCollider2D", {"size": [round(w, 4), round(h, 4)], "isTrigger": True})


def scale3(s):
    return [round(s, 4)] * 3


class Level:
    def __init__(self, stage, level, desc, manifest, decor, fill_colours):
        self.stage, self.level, self.desc = stage, level, desc
        theme = next(s for s in manifest["stages"] if s["stage"] == stage)
        self.art = {s["name"]: s for s in theme["stickers"]}
        self.palette = theme.get("palette", {})
        self.decor = next((d for d in decor.get("stages", []) if d.get("stage") == stage), {"rects": []})
        self.fill_colours = fill_colours
        self.name = f"{stage}-{level}"
        # Stickers rest in the pencil case, below the page: a sticker counts as inside the page
        # only once a drag carries it in. The spot a description gives is where the sticker goes
        # on the page (its target, or a suggested spot on free-placement levels).
        stickers = desc["stickers"]
        for i, sticker in enumerate(stickers):
            if "target" not in sticker:
                sticker["target"] = sticker["rest"]
            sticker["rest"] = list(self.rest_spot(i, len(stickers)))

    @staticmethod
    def rest_spot(i, count):
        step = min(1.55, 6.4 / max(1, count - 1))
        x = PENCIL_CASE[0] + (i - (count - 1) / 2) * step
        return (round(x, 3), round(PENCIL_CASE[1] + 0.15, 3))

    # Borders: a frame around the allowed area and the printed decorations.
    def borders(self):
        cx, cy = INSIDE_CENTRE
        w, h = INSIDE_SIZE
        t = BORDER_THICKNESS
        frame = [
            (cx, cy + h / 2 + t / 2, w + 2 * t, t),
            (cx, cy - h / 2 - BOTTOM_BORDER_THICKNESS / 2, w + 2 * t, BOTTOM_BORDER_THICKNESS),
            (cx - w / 2 - t / 2, cy, t, h),
            (cx + w / 2 + t / 2, cy, t, h),
        ]
        decorations = []
        for r in self.decor.get("rects", []):
            rx, ry, rw, rh = r["x"] + PAGE_CENTRE[0], r["y"] + PAGE_CENTRE[1], r["w"], r["h"]
            if inside(box(rx, ry, rw, rh), (cx, cy, w, h)) or overlap(box(rx, ry, rw, rh), box(cx, cy, w, h)):
                decorations.append((rx, ry, rw, rh))
        return frame + decorations

    def outline(self, sticker, at):
        art = self.art[sticker["art"]]
        points = [tuple(p) for p in art["outline"]]
        points = rotate(points, sticker.get("rotation", 0))
        return translate(points, at[0], at[1])

    # The filling area: its sprite spans `size` world units, centred on `at`.
    def fill_scale(self):
        return self.desc["filling"]["size"] / (fillshapes.PIXELS / SPRITE_PIXELS_PER_UNIT)

    def fill_outline(self):
        f = self.desc["filling"]
        half = f["size"] / 2
        return [(f["at"][0] + x * half, f["at"][1] + y * half) for x, y in fillshapes.outline(f["shape"])]

    def check(self):
        problems = []
        d = self.desc
        stickers = d["stickers"]
        borders = [box(*b) for b in self.borders()]
        area = (INSIDE_CENTRE[0], INSIDE_CENTRE[1], INSIDE_SIZE[0], INSIDE_SIZE[1])
        for i, s in enumerate(stickers):
            if s["art"] not in self.art:
                return [f"sticker {i}: no art named {s['art']!r}"]
        # Stickers rest in the pencil case, off the page; where they belong must be a clear drop.
        targets = []
        for i, s in enumerate(stickers):
            p = self.outline(s, s["target"])
            targets.append(p)
            if not inside(p, area):
                problems.append(f"sticker {i} ({s['art']}) leaves the allowed area at its target spot")
            if any(overlap(p, b) for b in borders):
                problems.append(f"sticker {i} ({s['art']}) touches a border at its target spot")
            rest = self.outline(s, s["rest"])
            if overlap(rest, box(*area)) or any(overlap(rest, b) for b in borders):
                problems.append(f"sticker {i} ({s['art']}) reaches the allowed area or a border where it rests")
        for i in range(len(targets)):
            for j in range(i + 1, len(targets)):
                if overlap(targets[i], targets[j], margin=0.02):
                    problems.append(f"stickers {i} and {j} overlap at their target spots")
        if d.get("scored"):
            problems += self.check_scored()
        if d.get("filling"):
            problems += self.check_filling(targets, borders, area)
        if "spectrum" in d:
            problems += self.check_spectrum(targets, borders, area)
        beats = [s.get("beat") for s in stickers]
        if len(set(beats)) != len(beats) or any(b not in BEATS for b in beats):
            problems.append("every sticker owns a different beat layer of " + ", ".join(BEATS))
        return problems

    def check_scored(self):
        problems = []
        d = self.desc
        stickers = d["stickers"]
        shares = len(stickers) + (1 if d.get("filling") else 0)
        if d.get("filling") and len(stickers) != 4:
            problems.append("a filling level has 4 stickers and the fill share")
        elif not 4 <= shares <= 5:
            problems.append("a scored level has 4 or 5 shares")
        return problems

    def check_filling(self, targets, borders, area):
        problems = []
        f = self.desc["filling"]
        if not self.desc.get("scored"):
            problems.append("a filling level is scored by target spots")
        if f.get("shape") not in fillshapes.SHAPES:
            return problems + [f"no fill shape named {f.get('shape')!r} (one of {', '.join(fillshapes.SHAPES)})"]
        if not 0 <= f.get("colour", -1) < len(self.fill_colours):
            problems.append(f"the fill colour is an index of the HUD's {len(self.fill_colours)} fill colours")
        if self.desc.get("drawing"):
            problems.append("a level has a drawing phase or a filling phase, not both")
        return problems + clear_of_page(convex_hull(self.fill_outline()), "the filling area", "overlaps", targets,
                                        borders, area)

    def spectrum_box(self):
        """The room the bars take: from their feet to as high as they jump."""
        sp = self.desc["spectrum"]
        span = sp.get("spacing", SPECTRUM_SPACING) * (sp["bars"] - 1) + BAR_SIZE[0]
        height = BAR_SIZE[1] * SPECTRUM_REACH
        return box(sp["at"][0], sp["at"][1] + height / 2, span, height)

    def check_spectrum(self, targets, borders, area):
        sp = self.desc["spectrum"]
        if not isinstance(sp, dict):
            return ["the spectrum is {\"at\": [x, y], \"bars\": n, \"colour\": \"#rrggbb\"}"]
        at, bars, spacing = sp.get("at"), sp.get("bars"), sp.get("spacing", SPECTRUM_SPACING)
        colour = sp.get("colour")
        problems = []
        if not (isinstance(at, list) and len(at) == 2 and all(isinstance(v, (int, float)) for v in at)):
            return ["the spectrum is placed by \"at\": [x, y]"]
        if not (isinstance(bars, int) and 1 <= bars <= MAX_BARS):
            return [f"the spectrum has 1 to {MAX_BARS} bars"]
        if not (isinstance(spacing, (int, float)) and spacing >= BAR_SIZE[0]):
            return [f"the spectrum's bars are at least {BAR_SIZE[0]} units apart"]
        if not (isinstance(colour, str) and len(colour) in (7, 9) and colour[0] == "#"
                and all(c in "0123456789abcdefABCDEF" for c in colour[1:])):
            problems.append("the spectrum's colour is \"#rrggbb\" or \"#rrggbbaa\"")
        room = self.spectrum_box()
        problems += clear_of_page(room, "the spectrum", "reaches", targets, borders, area)
        if self.desc.get("filling") and overlap(room, convex_hull(self.fill_outline()), margin=0.02):
            problems.append("the spectrum reaches the filling area")
        return problems

    def spectrum(self):
        """The music display: bars that the component makes for itself on the level's first frame, with
        no collider, so they never stand in the way of a drop. The target pictures are drawn from the
        level as built, before any frame, so they leave the moving bars out."""
        sp = self.desc["spectrum"]
        spacing = sp.get("spacing", SPECTRUM_SPACING)
        return obj("Spectrum", [comp("AudioSpectrum", {
            "amnVisual": sp["bars"], "barSprite": "@" + SPECTRUM_SPRITE, "barColor": sp["colour"],
            "barSpacing": round(spacing / SPECTRUM_SCALE, 4), "startOnFirstFrame": True})],
            position=(sp["at"][0] - PAGE_CENTRE[0], sp["at"][1] - PAGE_CENTRE[1], SPECTRUM_Z),
            scale=scale3(SPECTRUM_SCALE))

    def sticker(self, i, s):
        art = self.art[s["art"]]
        size = art["size"]
        scale = size / (STICKER_PIXELS / SPRITE_PIXELS_PER_UNIT)
        outline = [[round(x / scale, 4), round(y / scale, 4)] for x, y in art["outline"]]
        trigger = [[round(x * 0.94, 4), round(y * 0.94, 4)] for x, y in outline]
        rest = s["rest"]
        bling = obj("Bling", [comp("ParticleSystem", {
            "sprite": "@Sprites/VFX/Sparkle", "looping": True, "duration": 1.2, "rateOverTime": 5, "burstCount": 0,
            "startLifetime": [0.5, 0.9], "startSpeed": [0.2, 0.5], "startSize": [0.25, 0.45],
            "startColor": "#fff8c8ff", "startColorAlt": "#ffffffff", "coneAngle": 180,
            "colorOverLife": [{"time": 0, "color": "#ffffff00"}, {"time": 0.3, "color": "#ffffffff"},
                              {"time": 1, "color": "#ffffff00"}],
            "sizeOverLife": [{"time": 0, "value": 0.4}, {"time": 0.4, "value": 1.0}, {"time": 1, "value": 0.2}],
            "shapeRadius": round(size * 0.35, 3), "worldSpace": False, "playOnAwake": True,
            "sortingOrder": STICKER_SORT + 2, "seed": 7 + i}, id_=f"bling{i}")],
            position=(0, 0, -0.02), scale=[round(1 / scale, 4)] * 3, active=False)
        item = obj("Item", [
            comp("Item", {"isBling": s.get("bling", True), "blingParticle": f"#bling{i}",
                          "clip": f"@Audio/Beats/{self.stage}/{s['beat']}"}, id_=f"item{i}"),
            sprite(art["sprite"], STICKER_SORT),
            comp("Rigidbody2D", {"bodyType": 0, "gravityScale": 0.0}),
        ], [
            obj("Collide", [comp("CollideCheck"), comp("PolygonCollider2D", {"points": trigger, "isTrigger": True})],
                position=(0, 0, 0.01), tag="Item"),
            bling,
        ], scale=[round(scale, 4)] * 3)
        # A sticker rests in the pencil case, outside the allowed area: a drag onto the page begins
        # its contact with the area.
        return obj(f"Sticker{i + 1} {s['art']}", [
            comp("PlayerControl"),
            comp("PolygonCollider2D", {"points": [[round(x * scale, 4), round(y * scale, 4)] for x, y in outline],
                                       "isTrigger": False}),
        ], [item], position=(rest[0], rest[1], STICKER_Z), rotation=[0, 0, s.get("rotation", 0)])

    def filling(self):
        """The filling area, its growing fill, the pen marker and the coverage camera."""
        f = self.desc["filling"]
        shape = f["shape"]
        k = self.fill_scale()
        half = fillshapes.PIXELS / SPRITE_PIXELS_PER_UNIT / 2  # sprite units from the centre to an edge
        collider = [[round(x * half, 4), round(y * half, 4)]
                    for x, y in fillshapes.simplified(fillshapes.outline(shape), FILL_COLLIDER_POINTS)]
        colour = self.fill_colours[f["colour"]]
        speed = round((1.0 - FILL_START) / FILL_FRAMES, 5)
        return obj("Filling", [
            comp("FillingSprite", {"fillBar": "#fillBar", "fillingSprite": "#fillShape", "fillingPos": "#fillGrow",
                                   "penPos": "#pen", "checkPixel": "#checkPixel", "fillingSpeed": speed},
                 id_="filling"),
            comp("CheckPixel", {"renderTexture": f"@RenderTextures/Fill{self.stage}", "fillingSprite": "#filling"},
                 id_="checkPixel"),
        ], [
            obj("Area", [sprite(f"Sprites/Fill/{shape}", FILL_SORT),
                         comp("PolygonCollider2D", {"points": collider, "isTrigger": True})],
                tag="Filling", layer=FILL_LAYER, scale=scale3(k)),
            obj("Grow", [], [
                obj("Fill", [sprite(f"Sprites/Fill/{shape}", FILL_SORT + 1, colour, id_="fillShape")],
                    position=(0, 0, -0.001), scale=scale3(k), layer=FILL_LAYER),
            ], scale=scale3(FILL_START), layer=FILL_LAYER, id_="fillGrow"),
            obj("Line", [sprite(f"Sprites/Fill/{shape}Line", FILL_SORT + 2)], position=(0, 0, -0.002), scale=scale3(k)),
            obj("Pen", [], [obj("Nib", [sprite("Sprites/UI/PenMarker", PEN_SORT)], position=(0, PEN_TIP, 0))],
                scale=scale3(PEN_SCALE), active=False, id_="pen"),
            obj("CoverageCamera", [comp("Camera", {
                "orthographic": True, "orthographicSize": round(f["size"] / 2, 4), "nearClip": 0.3, "farClip": 10,
                "clearMode": 0, "backgroundColor": "#000000ff", "cullingMask": 1 << FILL_LAYER,
                "targetTexture": f"@RenderTextures/Fill{self.stage}"})], position=(0, 0, -5)),
        ], position=(f["at"][0], f["at"][1], FILL_Z))

    def gauge(self):
        """The charge gauge: a small screen-space canvas near the bottom, its frame hidden at first."""
        bar = obj("Bar", [comp("Image", {"sprite": "@Sprites/UI/GaugeFill", "type": "FILLED",
                                         "fillMethod": "HORIZONTAL", "fillOrigin": "LEFT", "fillAmount": 0.0,
                                         "raycastTarget": False}, id_="fillBar")],
                  rect={"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})
        frame = obj("Gauge", [comp("Image", {"sprite": "@Sprites/UI/Gauge", "raycastTarget": False})], [bar],
                    rect={"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, GAUGE_Y],
                          "sizeDelta": list(GAUGE_SIZE)}, active=False)
        return obj("FillGauge", [comp("Canvas", {"sortingOrder": 1}), comp("CanvasScaler")], [frame])

    def template(self):
        d = self.desc
        stickers = d["stickers"]
        children = []
        page = [
            obj("Page", [sprite("Sprites/Diary/Page", 0)]),
            obj("Deco", [sprite(f"Sprites/Diary/Deco{self.stage}", 1)], position=(0, 0, -0.001)),
            obj("InsideArea", [trigger_box(*INSIDE_SIZE)], tag="InsideArea",
                position=(INSIDE_CENTRE[0] - PAGE_CENTRE[0], INSIDE_CENTRE[1] - PAGE_CENTRE[1], 0)),
        ]
        for n, (bx, by, bw, bh) in enumerate(self.borders()):
            page.append(obj(f"Border{n + 1}", [trigger_box(bw, bh)], tag="Border",
                            position=(bx - PAGE_CENTRE[0], by - PAGE_CENTRE[1], 0)))
        # The bars belong to the page: they open and close with it, under its cover.
        if "spectrum" in d:
            page.append(self.spectrum())
        page.append(obj("Cover", [sprite("Sprites/Diary/Cover", 20)], position=(0, 0, -0.5)))
        if d.get("drawing"):
            page.append(obj("DrawArea", [comp("BoxCollider", {"center": [0, 0, 0], "size": [INSIDE_SIZE[0],
                                                                                            INSIDE_SIZE[1], 0.2]})],
                            layer=DRAW_LAYER,
                            position=(INSIDE_CENTRE[0] - PAGE_CENTRE[0], INSIDE_CENTRE[1] - PAGE_CENTRE[1], 0)))
        children.append(obj("Diary", [comp("BaseDiary", {"anim": "#diaryAnim"}),
                                      comp("Animator", {"animation": "@Animations/Diary"}, id_="diaryAnim")],
                            page, position=(PAGE_CENTRE[0], PAGE_CENTRE[1], 0), id_="diary"))
        children.append(obj("PencilCase", [comp("PencilCase", {"anim": "#caseAnim"}),
                                           comp("Animator", {"animation": "@Animations/PencilCase"}, id_="caseAnim")],
                            [obj("Case", [sprite("Sprites/Diary/PencilCase", 2)])],
                            position=(PENCIL_CASE[0], PENCIL_CASE[1], -0.05), id_="pencilCase"))
        if d.get("filling"):
            children.append(self.filling())
            children.append(self.gauge())
        for i, s in enumerate(stickers):
            children.append(self.sticker(i, s))
        children.append(obj("Confetti", [comp("ParticleSystem", {
            "sprite": "@Sprites/VFX/Confetti", "looping": False, "duration": 2.5, "rateOverTime": 0, "burstCount": 90,
            "startLifetime": [1.6, 2.6], "startSpeed": [3.0, 6.5], "startSize": [0.18, 0.32],
            "startRotation": [0, 360], "angularVelocity": [-180, 180],
            "startColor": "#ff8fa3ff", "startColorAlt": "#8fd3ffff", "coneAngle": 40,
            "colorOverLife": [{"time": 0, "color": "#ffffffff"}, {"time": 0.8, "color": "#ffffffff"},
                              {"time": 1, "color": "#ffffff00"}],
            "gravity": [0, -5, 0], "shapeRadius": 2.0, "worldSpace": True, "playOnAwake": True,
            "sortingOrder": 30, "seed": 11})], position=(0, -4.0, -1.0), active=False, id_="confetti"))
        children.append(obj("DimmerTutorial", [sprite("Sprites/UI/Square", STICKER_SORT - 1, "#00000080")],
                            position=(0, 0.7, -0.05), scale=[500, 600, 1], active=False, id_="dimmer"))
        fields = {
            "itemList": [f"#item{i}" for i in range(len(stickers))],
            "baseObject": "#diary", "pencilCase": "#pencilCase", "particleSystem": "#confetti",
            "fovFarSize": d.get("fovFar", 32), "fovNearSize": d.get("fovNear", 22),
            "usingTargetedCompletion": bool(d.get("scored")),
            "usingDrawing": bool(d.get("drawing")), "usingFilling": bool(d.get("filling")),
            "dimmerTutorial": "#dimmer",
        }
        # Free-placement levels carry their suggested spots too; only scored levels use them.
        fields["targetedStickerPos"] = [list(s["target"]) for s in stickers]
        if d.get("scored"):
            fields["targetCompletionSprite"] = f"@Sprites/Targets/{self.name}"
        if d.get("filling"):
            fields["colorFilling"] = d["filling"]["colour"]
            fields["fillingSprite"] = "#filling"
            fields["checkPixel"] = "#checkPixel"
        return obj(f"LevelController {self.name}", [comp("LevelController", fields)], children)


def json_text(value):
    return json.dumps(value, indent=1) + "\n"


def outputs(levels):
    """Every file the levels make, by path relative to the assets folder: text or bytes."""
    files = {}
    shapes = set()
    for lv in levels:
        files[os.path.join(STAGE_FOLDER, f"LevelController {lv.name}.json")] = json_text(lv.template())
        if lv.desc.get("filling"):
            shapes.add(lv.desc["filling"]["shape"])
            files[os.path.join(TEXTURE_FOLDER, f"Fill{lv.stage}.json")] = json_text(
                {"width": COVERAGE_PIXELS, "height": COVERAGE_PIXELS})
    for shape in sorted(shapes):
        for name, data in fillshapes.sprites(shape).items():
            files[os.path.join(FILL_FOLDER, name)] = data
    return files


def read_levels(folder, assets):
    manifest = load(os.path.join(CONTENT, "art", "stickers.json"))
    decor = load(os.path.join(CONTENT, "art", "decor.json"))
    colours = hud_fill_colours(assets)
    levels = []
    for name in sorted(os.listdir(folder)):
        if name.endswith(".json"):
            stage, level = (int(v) for v in name[:-5].split("-"))
            levels.append(Level(stage, level, load(os.path.join(folder, name)), manifest, decor, colours))
    return levels


def main(argv):
    args = list(argv)
    only_check = "--check" in args
    targetgen = args[args.index("--targetgen") + 1] if "--targetgen" in args else None
    folder = os.path.join(CONTENT, "levels")
    levels = read_levels(folder, ASSETS)
    failed = False
    for lv in levels:
        for p in lv.check():
            print(f"content/levels/{lv.name}.json: {p}", file=sys.stderr)
            failed = True
    if failed:
        return 1
    files = outputs(levels)
    made = {os.path.join(ASSETS, p) for p in files}
    for p in sorted(os.listdir(os.path.join(ASSETS, STAGE_FOLDER))):
        if os.path.join(ASSETS, STAGE_FOLDER, p) not in made:
            print(f"{os.path.join('assets', STAGE_FOLDER, p)}: no level description makes it", file=sys.stderr)
            failed = True
    for rel, data in sorted(files.items()):
        path = os.path.join(ASSETS, rel)
        mode = "b" if isinstance(data, bytes) else ""
        old = None
        if os.path.exists(path):
            with open(path, "r" + mode, **({} if mode else {"encoding": "utf-8"})) as f:
                old = f.read()
        if old == data:
            continue
        if only_check:
            print(f"assets/{rel}: {'stale' if old is not None else 'missing'}; run tools/levelgen/build.sh",
                  file=sys.stderr)
            failed = True
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w" + mode, **({} if mode else {"encoding": "utf-8"})) as f:
            f.write(data)
        print("wrote", os.path.relpath(path, ROOT))
    if targetgen and not failed:
        command = [targetgen, "--assets", ASSETS] + (["--check"] if only_check else [])
        failed |= subprocess.run(command).returncode != 0
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
