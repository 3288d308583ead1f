#!/usr/bin/env python3
"""Turns the level descriptions under content/levels/ into level templates under
assets/Prefabs/Stage/ ("LevelController <stage>-<level>.json").

    tools/levelgen/levelgen.py [--check]

A description names the stickers (art from content/art/stickers.json), their resting spots and
target spots on the page, the beat layer each sticker owns, and the level's optional drawing and
filling phases. The generator lays out the page, the pencil case, the allowed area and the borders
around it and around the printed decorations (content/art/decor.json), and checks that every
sticker resting on its spot and every sticker on its target is an accepted drop: inside the allowed
area, clear of every border and of every other sticker. --check only verifies.
"""
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CONTENT = os.path.join(ROOT, "content")
OUT = os.path.join(ROOT, "assets", "Prefabs", "Stage")

# World layout, in units. The page lies in the z = 0 plane; the camera looks at it along +Z.
PAGE_CENTRE = (0.0, 0.7)
PAGE_SIZE = (7.0, 10.0)
INSIDE_CENTRE = (0.25, 0.7)   # the spiral binding takes the left edge
INSIDE_SIZE = (5.7, 8.6)
BORDER_THICKNESS = 0.6
PENCIL_CASE = (0.0, -5.45)
STICKER_Z = -0.1
SPRITE_PIXELS_PER_UNIT = 100.0
STICKER_PIXELS = 256
DRAW_LAYER = 8     # physics layer of the drawing area
STICKER_SORT = 10
BEATS = ["drums", "percussion", "bass", "chords", "lead", "arpeggio", "pad"]


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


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


# --- template pieces -----------------------------------------------------------------------------

def obj(name, components=(), children=(), position=(0, 0, 0), rotation=None, scale=None, tag=None, layer=None,
        active=True, id_=None):
    node = {"name": name}
    if id_:
        node["id"] = id_
    if tag:
        node["tag"] = tag
    if layer is not None:
        node["layer"] = layer
    if not active:
        node["active"] = False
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


def sprite(path, order, colour=None):
    fields = {"sprite": "@" + path, "sortingOrder": order}
    if colour:
        fields["color"] = colour
    return comp("SpriteRenderer", fields)


def trigger_box(w, h):
    return comp("BoxCollider2D", {"size": [round(w, 4), round(h, 4)], "isTrigger": True})


class Level:
    def __init__(self, stage, level, desc, manifest, decor):
        self.stage, self.level, self.desc = stage, level, desc
        theme = next(s for s in manifest["stages"] if s["stage"] == stage)
        self.art = {s["name"]: s for s in theme["stickers"]}
        self.palette = theme.get("palette", {})
        self.decor = next((d for d in decor.get("stages", []) if d.get("stage") == stage), {"rects": []})
        self.name = f"{stage}-{level}"

    # Borders: a frame around the allowed area and the printed decorations.
    def borders(self):
        cx, cy = INSIDE_CENTRE
        w, h = INSIDE_SIZE
        t = BORDER_THICKNESS
        frame = [
            (cx, cy + h / 2 + t / 2, w + 2 * t, t),
            (cx, cy - h / 2 - t / 2, w + 2 * t, t),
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

    def check(self):
        problems = []
        stickers = self.desc["stickers"]
        borders = [box(*b) for b in self.borders()]
        area = (INSIDE_CENTRE[0], INSIDE_CENTRE[1], INSIDE_SIZE[0], INSIDE_SIZE[1])
        for spot in ("rest", "target"):
            polys = []
            for i, s in enumerate(stickers):
                if s["art"] not in self.art:
                    problems.append(f"sticker {i}: no art named {s['art']!r}")
                    return problems
                p = self.outline(s, s.get(spot, s["rest"]))
                polys.append(p)
                if not inside(p, area):
                    problems.append(f"sticker {i} ({s['art']}) leaves the allowed area at its {spot} spot")
                for b in borders:
                    if overlap(p, b):
                        problems.append(f"sticker {i} ({s['art']}) touches a border at its {spot} spot")
                        break
            for i in range(len(polys)):
                for j in range(i + 1, len(polys)):
                    if overlap(polys[i], polys[j], margin=0.02):
                        problems.append(f"stickers {i} and {j} overlap at their {spot} spots")
        if self.desc.get("scored") and not 4 <= len(stickers) + (1 if self.desc.get("filling") else 0) <= 5:
            problems.append("a scored level has 4 or 5 shares")
        beats = [s.get("beat") for s in stickers]
        if len(set(beats)) != len(beats) or any(b not in BEATS for b in beats):
            problems.append("every sticker owns a different beat layer of " + ", ".join(BEATS))
        return problems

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
        return obj(f"Sticker{i + 1} {s['art']}", [
            comp("PlayerControl"),
            comp("PolygonCollider2D", {"points": [[round(x * scale, 4), round(y * scale, 4)] for x, y in outline],
                                       "isTrigger": False}),
        ], [item], position=(rest[0], rest[1], STICKER_Z), rotation=[0, 0, s.get("rotation", 0)])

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
                            position=(0, 0.7, -0.05), scale=[160, 200, 1], active=False, id_="dimmer"))
        fields = {
            "itemList": [f"#item{i}" for i in range(len(stickers))],
            "baseObject": "#diary", "pencilCase": "#pencilCase", "particleSystem": "#confetti",
            "fovFarSize": d.get("fovFar", 32), "fovNearSize": d.get("fovNear", 19),
            "usingTargetedCompletion": bool(d.get("scored")),
            "usingDrawing": bool(d.get("drawing")), "usingFilling": bool(d.get("filling")),
            "dimmerTutorial": "#dimmer",
        }
        if d.get("scored"):
            fields["targetedStickerPos"] = [list(s["target"]) for s in stickers]
            fields["targetCompletionSprite"] = f"@Sprites/Targets/{self.name}"
        if d.get("filling"):
            fields["colorFilling"] = d["filling"].get("colour", 0)
        return obj(f"LevelController {self.name}", [comp("LevelController", fields)], children)


def main(argv):
    only_check = "--check" in argv
    manifest = load(os.path.join(CONTENT, "art", "stickers.json"))
    decor = load(os.path.join(CONTENT, "art", "decor.json"))
    folder = os.path.join(CONTENT, "levels")
    failed = False
    os.makedirs(OUT, exist_ok=True)
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".json"):
            continue
        stage, level = (int(v) for v in name[:-5].split("-"))
        lv = Level(stage, level, load(os.path.join(folder, name)), manifest, decor)
        problems = lv.check()
        for p in problems:
            print(f"content/levels/{name}: {p}", file=sys.stderr)
        failed |= bool(problems)
        if only_check or problems:
            continue
        path = os.path.join(OUT, f"LevelController {lv.name}.json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(lv.template(), f, indent=1)
            f.write("\n")
        print("wrote", os.path.relpath(path, ROOT))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
