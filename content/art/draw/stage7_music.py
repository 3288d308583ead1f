"""Stage 7, music: instruments and listening gear in berry pink, teal and brass."""

import math

from tools.art.svg import circle, ellipse, face, g, line, path, rect, shine, smooth_d, stroke_path, tube

THEME = "music"
PALETTE = {"paper": "#fbf0f5", "accent": "#d65c93", "ink": "#44304a", "shadow": "#44304a"}

BERRY = "#ee7aa8"
PINK = "#f8b2cc"
TEAL = "#6fcfc4"
TEAL_DARK = "#4fb0a6"
BRASS = "#ffcc5c"
BRASS_DARK = "#e9a93a"
WOOD = "#e0a060"
WOOD_DARK = "#b87840"
PURPLE = "#a98fe0"
CREAM = "#fff6ea"
DARK = "#4a3d55"
BLUE = "#8fc6f0"


def guitar():
    body = smooth_d([(128, 96), (166, 104), (174, 138), (200, 168), (194, 214), (128, 232), (62, 214), (56, 168),
                     (82, 138), (90, 104)])
    return [
        rect(116, 16, 24, 34, WOOD_DARK, rx=8),
        g([circle(x, y, 5, BRASS, sw=3) for x, y in [(108, 24), (108, 42), (148, 24), (148, 42)]]),
        rect(118, 40, 20, 110, "#c98a52"),
        path(body, BERRY),
        circle(128, 168, 20, DARK),
        rect(104, 200, 48, 12, WOOD_DARK, rx=4),
        g([line(x, 44, x, 204, "#fff6ea", sw=1.6, cut=False) for x in (122, 126, 130, 134)]),
        g([line(118, y, 138, y, BRASS_DARK, sw=2.5, cut=False) for y in (70, 92, 112)]),
        shine(100, 190, 30, rot=-160, opacity=0.5),
    ]


def drum():
    zig = []
    for i in range(6):
        x0 = 48 + i * 27
        zig.append(line(x0, 108, x0 + 13, 196, "#fff6ea", sw=4, cut=False))
        zig.append(line(x0 + 13, 196, x0 + 27, 108, "#fff6ea", sw=4, cut=False))
    return [
        tube("M150 60L214 24", WOOD, 10), tube("M110 60L50 30", WOOD, 10),
        circle(216, 22, 10, WOOD_DARK), circle(48, 28, 10, WOOD_DARK),
        path("M40 100L216 100L216 196Q216 222 128 222Q40 222 40 196Z", TEAL),
        g(zig),
        path("M40 190Q40 222 128 222Q216 222 216 190L216 202Q216 230 128 230Q40 230 40 202Z", BERRY, sw=3,
             cut=False),
        ellipse(128, 100, 88, 26, CREAM),
        ellipse(128, 100, 88, 26, "none", stroke=BERRY, sw=9, cut=False),
        ellipse(128, 100, 92, 30, "none", cut=False),
    ]


def note():
    return [
        tube("M94 184L94 58L198 36L198 160", DARK, 14),
        tube("M94 64L198 42", DARK, 24),
        ellipse(72, 188, 34, 26, BERRY, extra='transform="rotate(-20 72 188)"'),
        ellipse(176, 164, 34, 26, BERRY, extra='transform="rotate(-20 176 164)"'),
        face(72, 188, 0.8, blush="#ffc2d6"),
        face(176, 164, 0.8, blush="#ffc2d6"),
    ]


def headphones():
    return [
        stroke_path("M48 150Q42 40 128 40Q214 40 208 150", sw=30),
        stroke_path("M48 150Q42 40 128 40Q214 40 208 150", PURPLE, sw=21, cut=False),
        rect(28, 124, 56, 96, TEAL, rx=24), rect(172, 124, 56, 96, TEAL, rx=24),
        rect(66, 136, 30, 72, CREAM, rx=12), rect(160, 136, 30, 72, CREAM, rx=12),
        g([circle(56, 150, 5, "#fff", stroke=None, cut=False), circle(200, 150, 5, "#fff", stroke=None, cut=False)]),
        g([stroke_path("M112 154Q128 140 144 154", BERRY, sw=5), stroke_path("M118 168Q128 160 138 168", BERRY, sw=5)]),
    ]


def microphone():
    mesh = [line(72 + i * 16, 52, 72 + i * 16, 132, "#b9bfd0", sw=2.5, cut=False) for i in range(1, 7)]
    mesh += [line(74, 60 + i * 16, 182, 60 + i * 16, "#b9bfd0", sw=2.5, cut=False) for i in range(0, 5)]
    return [
        path("M104 150L152 150L140 230Q138 236 128 236Q118 236 116 230Z", BERRY),
        rect(96, 138, 64, 22, BRASS, rx=10),
        circle(128, 92, 58, "#e6e9f2"),
        g(mesh),
        circle(128, 92, 58, "none", cut=False),
        shine(128, 92, 46, rot=-135, opacity=0.7),
        circle(128, 190, 7, BRASS, sw=3, cut=False),
    ]


def piano():
    whites = [rect(36 + i * 26, 110, 26, 100, CREAM, rx=4, sw=3.5, cut=False) for i in range(7)]
    blacks = [rect(36 + i * 26 + 18, 110, 16, 60, DARK, rx=3, stroke=None, cut=False) for i in (0, 1, 3, 4, 5)]
    return [
        path("M24 110Q24 56 72 52L184 52Q232 56 232 110L232 214Q232 226 220 226L36 226Q24 226 24 214Z", TEAL),
        rect(36, 66, 184, 30, TEAL_DARK, rx=10),
        g([circle(x, 81, 5, c, stroke=None, cut=False) for x, c in ((60, BRASS), (80, BERRY), (100, PINK))]),
        g(whites), g(blacks),
    ]


def trumpet():
    return [
        stroke_path("M64 96L174 96Q196 96 196 118Q196 140 174 140L96 140", sw=19),
        stroke_path("M64 96L174 96Q196 96 196 118Q196 140 174 140L96 140", BRASS, sw=10, cut=False),
        path("M166 78Q206 64 232 40L232 150Q206 126 166 114Z", BRASS),
        ellipse(232, 95, 10, 55, BRASS_DARK),
        rect(28, 88, 40, 16, BRASS_DARK, rx=6),
        g([rect(x, 58, 14, 38, BRASS, rx=5) for x in (98, 122, 146)]),
        g([circle(x, 56, 10, CREAM) for x in (105, 129, 153)]),
        g([circle(210, 60 + i * 16, 3, "#fff6ea", stroke=None, cut=False, opacity=0.8) for i in range(2)]),
    ]


def violin():
    body = smooth_d([(128, 72), (164, 80), (170, 112), (154, 136), (178, 170), (172, 210), (128, 228), (84, 210),
                     (78, 170), (102, 136), (86, 112), (92, 80)])
    return [
        tube("M214 40L62 226", "#d8c0a0", 7),
        rect(120, 22, 16, 64, DARK, rx=6), circle(128, 18, 10, DARK),
        path(body, WOOD),
        rect(120, 86, 16, 100, DARK, rx=6),
        stroke_path("M104 160Q96 170 104 180M152 160Q160 170 152 180", DARK, sw=4, cut=False),
        rect(108, 192, 40, 10, DARK, rx=4),
        g([line(x, 30, x, 196, "#fff6ea", sw=1.4, cut=False) for x in (124, 128, 132)]),
        shine(110, 190, 24, rot=-150, opacity=0.5),
    ]


def maracas():
    def maraca(cx, cy, rot, fill, band):
        return g([
            tube(f"M{cx} {cy + 40}L{cx} {cy + 112}", WOOD, 16),
            ellipse(cx, cy, 44, 56, fill),
            path(f"M{cx - 42} {cy - 10}Q{cx} {cy + 8} {cx + 42} {cy - 10}", "none", stroke=band, sw=9, cut=False),
            g([circle(cx + dx, cy + dy, 4, "#fff", stroke=None, cut=False) for dx, dy in [(-18, 24), (0, 32), (18, 24)]]),
            ellipse(cx, cy, 44, 56, "none", cut=False),
        ], rot=rot, cx=cx, cy=cy + 80)
    return [maraca(92, 80, -18, BERRY, BRASS), maraca(164, 80, 18, TEAL, PINK)]


def radio():
    grill = [circle(90 + dx, 150 + dy, 4, DARK, stroke=None, cut=False)
             for dx in (-24, -12, 0, 12, 24) for dy in (-24, -12, 0, 12, 24) if dx * dx + dy * dy <= 26 * 26]
    return [
        line(170, 70, 214, 24, sw=6), circle(214, 24, 7, BERRY),
        rect(28, 70, 200, 146, PINK, rx=28),
        circle(90, 150, 40, CREAM), g(grill),
        rect(146, 100, 64, 30, CREAM, rx=8),
        line(178, 104, 178, 126, BERRY, sw=3, cut=False),
        g([circle(160, 168, 12, TEAL), circle(196, 168, 12, BRASS)]),
        stroke_path("M72 70Q72 44 128 44Q184 44 184 70", sw=9),
    ]


def vinyl():
    grooves = [circle(128, 128, r, "none", stroke="#6b5d78", sw=2, cut=False) for r in (84, 72, 60)]
    return [
        circle(128, 128, 100, DARK),
        g(grooves),
        circle(128, 128, 40, BERRY),
        circle(128, 128, 8, CREAM, sw=3),
        stroke_path("M72 70Q96 48 124 44", "#ffffff", sw=6, cut=False, opacity=0.35),
        circle(128, 128, 28, "none", stroke=CREAM, sw=3, cut=False),
        g([circle(128 + 20 * math.cos(math.radians(a)), 128 + 20 * math.sin(math.radians(a)), 3, CREAM,
                  stroke=None, cut=False) for a in range(0, 360, 60)]),
    ]


def tambourine():
    jingles = []
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        x, y = 128 + 92 * math.cos(a), 128 + 92 * math.sin(a)
        jingles.append(ellipse(x, y, 15, 15, BRASS, sw=3.5))
        jingles.append(circle(x, y, 4, BRASS_DARK, stroke=None, cut=False))
    return [
        circle(128, 128, 96, WOOD),
        circle(128, 128, 76, CREAM),
        g(jingles),
        g([path("M128 104Q140 88 152 100Q160 112 128 140Q96 112 104 100Q116 88 128 104Z", BERRY, sw=3.5,
                cut=False)]),
        path("M92 150Q128 176 164 150", "none", stroke=TEAL, sw=6, cut=False),
    ]


STICKERS = [
    ("guitar", 1.9, guitar),
    ("drum", 1.6, drum),
    ("note", 1.4, note),
    ("headphones", 1.6, headphones),
    ("microphone", 1.5, microphone),
    ("piano", 1.8, piano),
    ("trumpet", 1.8, trumpet),
    ("violin", 1.8, violin),
    ("maracas", 1.6, maracas),
    ("radio", 1.7, radio),
    ("vinyl", 1.5, vinyl),
    ("tambourine", 1.5, tambourine),
]
