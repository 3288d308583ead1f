"""Stage 9, birthday party: cake, balloons and party treats in candy colours."""

import math

from tools.art.svg import circle, ellipse, face, g, line, path, poly, rect, shine, smooth_d, stroke_path, tube

THEME = "birthday"
PALETTE = {"paper": "#fffbe8", "accent": "#ff7fa6", "ink": "#4a3548", "shadow": "#4a3548"}

PINK = "#ff9fc0"
PINK_DARK = "#f07aa2"
YELLOW = "#ffd65c"
MINT = "#8fe0c4"
BLUE = "#8ccaf4"
LILAC = "#c4a6f2"
ORANGE = "#ffae5c"
RED = "#f26b6b"
CREAM = "#fff4e4"
WHITE = "#fffdfb"

CANDY = [PINK, YELLOW, MINT, BLUE, LILAC, ORANGE]


def flame(cx, cy, s=1.0):
    return g([path(f"M{cx} {cy - 22 * s}Q{cx + 12 * s} {cy - 6 * s} {cx + 8 * s} {cy + 4 * s}"
                   f"Q{cx} {cy + 12 * s} {cx - 8 * s} {cy + 4 * s}Q{cx - 12 * s} {cy - 6 * s} {cx} {cy - 22 * s}Z",
                   ORANGE, sw=3.5),
              ellipse(cx, cy + 1 * s, 3.5 * s, 6 * s, YELLOW, stroke=None, cut=False)])


def cake():
    drips = "M46 136L210 136L210 150Q200 166 190 150Q178 170 166 150Q154 166 142 150Q130 170 118 150Q106 166 94 150Q82 170 70 150Q58 166 46 150Z"
    return [
        g([rect(x - 6, 72, 12, 48, c, rx=4, sw=3.5) for x, c in ((96, BLUE), (128, MINT), (160, LILAC))]),
        g([flame(x, 62, 0.9) for x in (96, 128, 160)]),
        rect(46, 116, 164, 100, CREAM, rx=16),
        path(drips, PINK, sw=3.5, cut=False),
        rect(46, 176, 164, 12, PINK, stroke=None, cut=False),
        g([circle(x, 200, 5, c, stroke=None, cut=False) for x, c in zip(range(66, 206, 20), CANDY + CANDY)]),
        rect(46, 116, 164, 100, "none", rx=16, cut=False),
        rect(28, 208, 200, 22, BLUE, rx=11),
    ]


def balloon():
    return [
        stroke_path("M128 186Q110 206 132 220Q150 232 126 246", sw=3.5),
        path(smooth_d([(128, 20), (186, 44), (196, 110), (162, 168), (128, 182), (94, 168), (60, 110), (70, 44)]),
             RED),
        poly([(118, 192), (138, 192), (128, 178)], RED, sw=4),
        stroke_path("M92 58Q104 42 122 38", "#fff", sw=8, cut=False, opacity=0.7),
        face(128, 104, 1.4, blush="#ffb8b8"),
    ]


def gift():
    return [
        path("M128 74Q84 28 74 52Q66 76 128 76Q190 76 182 52Q172 28 128 74Z", PINK_DARK),
        rect(44, 108, 168, 112, MINT, rx=10),
        rect(32, 74, 192, 42, "#a6ead2", rx=10),
        rect(114, 74, 28, 146, PINK, sw=3.5, cut=False),
        g([circle(x, y, 6, WHITE, stroke=None, cut=False) for x, y in [(70, 140), (178, 134), (86, 190), (174, 196)]]),
        rect(44, 108, 168, 112, "none", rx=10, cut=False),
        rect(32, 74, 192, 42, "none", rx=10, cut=False),
    ]


def partyhat():
    bands = []
    for i, y in enumerate((84, 132, 180)):
        w0 = (y - 24) / 196 * 88
        w1 = (y + 24 - 24) / 196 * 88
        bands.append(poly([(128 - w0, y), (128 + w0, y), (128 + w1, y + 24), (128 - w1, y + 24)],
                          CANDY[i + 1], stroke=None, cut=False))
    return [
        poly([(128, 24), (216, 220), (40, 220)], LILAC),
        g(bands),
        g([circle(x, y, 5, WHITE, stroke=None, cut=False) for x, y in [(120, 80), (140, 120), (104, 166), (160, 170)]]),
        poly([(128, 24), (216, 220), (40, 220)], "none", cut=False),
        path("M30 220Q44 200 60 216Q76 200 92 216Q108 200 124 216Q140 200 156 216Q172 200 188 216Q204 200 226 220"
             "Q226 238 208 238L48 238Q30 238 30 220Z", YELLOW),
        circle(128, 22, 18, PINK),
    ]


def candle():
    return [
        flame(128, 46, 1.8),
        rect(98, 80, 60, 150, BLUE, rx=12),
        g([poly([(98, y), (158, y - 24), (158, y - 8), (98, y + 16)], WHITE, stroke=None, cut=False, opacity=0.9)
           for y in (110, 156, 202)]),
        rect(98, 80, 60, 150, "none", rx=12, cut=False),
        path("M98 92Q98 80 110 80L146 80Q158 80 158 92L158 104Q150 118 142 104Q134 116 126 104Q116 118 108 104"
             "Q102 112 98 104Z", CREAM, sw=3.5),
    ]


def popper():
    confetti = [poly([(x - 7, y - 4), (x + 7, y - 6), (x + 6, y + 5), (x - 6, y + 6)], c, sw=3)
                for (x, y), c in zip([(150, 40), (196, 40), (222, 86), (170, 72), (206, 124), (124, 30)], CANDY)]
    return [
        g(confetti),
        g([stroke_path(d, c, sw=6) for d, c in [("M150 104Q160 70 140 56", PINK_DARK), ("M168 116Q196 100 200 70", BLUE)]]),
        poly([(44, 224), (126, 84), (184, 146)], YELLOW),
        g([line(44 + (126 - 44) * t + 4, 224 + (84 - 224) * t + 8, 44 + (184 - 44) * t - 4, 224 + (146 - 224) * t - 8,
                PINK_DARK, sw=9, cut=False) for t in (0.35, 0.65)]),
        poly([(44, 224), (126, 84), (184, 146)], "none", cut=False),
        ellipse(155, 115, 34, 12, ORANGE, extra='transform="rotate(47 155 115)"'),
    ]


def icecream():
    return [
        poly([(78, 130), (178, 130), (128, 234)], "#f2bd78"),
        g([line(90 + i * 20, 130, 128 + (i - 2) * 6 + 20, 200, "#d99a50", sw=3, cut=False) for i in range(4)]),
        g([line(166 - i * 20, 130, 128 - (i - 2) * 6 - 20, 200, "#d99a50", sw=3, cut=False) for i in range(4)]),
        poly([(78, 130), (178, 130), (128, 234)], "none", cut=False),
        circle(128, 76, 42, MINT),
        path(smooth_d([(70, 130), (76, 104), (104, 100), (128, 110), (152, 100), (180, 104), (186, 130), (128, 142)]),
             PINK),
        circle(128, 32, 12, RED), tube("M128 20Q132 8 142 4", "#7c9f52", 4),
        face(128, 78, 1.0),
    ]


def lollipop():
    swirl = smooth_d([(128 + (8 + i * 4.2) * math.cos(i * 0.9), 92 + (8 + i * 4.2) * math.sin(i * 0.9))
                      for i in range(16)], closed=False)
    return [
        tube("M128 160L128 240", WHITE, 12),
        circle(128, 92, 80, PINK),
        stroke_path(swirl, WHITE, sw=12, cut=False),
        circle(128, 92, 80, "none", cut=False),
        path("M102 166Q128 150 154 166L150 182Q128 170 106 182Z", MINT, sw=3.5),
    ]


def crown():
    return [
        poly([(36, 196), (28, 72), (84, 120), (128, 48), (172, 120), (228, 72), (220, 196)], YELLOW),
        rect(32, 176, 192, 40, ORANGE, rx=10),
        g([circle(x, 196, 9, c, sw=3.5) for x, c in ((72, PINK), (128, BLUE), (184, MINT))]),
        g([circle(x, y, 11, c) for x, y, c in ((28, 70, PINK), (128, 46, RED), (228, 70, LILAC))]),
        face(128, 140, 1.0),
    ]


def candy():
    return [
        poly([(56, 128), (18, 96), (28, 128), (18, 160)], PINK),
        poly([(200, 128), (238, 96), (228, 128), (238, 160)], PINK),
        ellipse(128, 128, 78, 56, YELLOW),
        g([stroke_path(f"M{x} 78Q{x + 30} 128 {x} 178", ORANGE, sw=10, cut=False) for x in (96, 140)]),
        ellipse(128, 128, 78, 56, "none", cut=False),
        shine(128, 128, 44, rot=-125),
    ]


def blower():
    coil = "M96 140L150 140Q198 140 204 104Q208 72 178 70Q152 72 156 98Q160 116 180 110"
    return [
        stroke_path(coil, sw=30), stroke_path(coil, BLUE, sw=21, cut=False),
        g([line(x, 132, x, 148, WHITE, sw=4, cut=False) for x in (110, 130, 150)]),
        rect(30, 124, 70, 32, PINK, rx=12),
        path("M30 124L50 124L50 156L30 156Q20 140 30 124Z", YELLOW, sw=3.5),
        g([stroke_path(d, c, sw=5) for d, c in [("M44 108L34 88", MINT), ("M60 104L64 82", LILAC), ("M44 172L34 192", ORANGE)]]),
    ]


def pizza():
    return [
        path("M36 60Q128 20 220 60L128 232Z", "#ffd58a"),
        path("M50 78Q128 48 206 78L128 214Z", "#ffb35c", stroke=None, cut=False),
        g([circle(x, y, 14, RED, sw=3.5, cut=False) for x, y in [(96, 92), (156, 98), (128, 150)]]),
        g([ellipse(x, y, 6, 4, "#7fc07a", stroke=None, cut=False) for x, y in [(124, 104), (108, 130), (150, 132)]]),
        path("M36 60Q128 20 220 60L128 232Z", "none", cut=False),
        path("M26 54Q128 6 230 54Q236 66 222 72Q128 34 34 72Q20 66 26 54Z", "#e8a45c"),
        path("M170 140Q172 170 162 176Q152 170 156 150Z", "#ffd58a", sw=3.5),
    ]


STICKERS = [
    ("cake", 1.9, cake),
    ("balloon", 1.5, balloon),
    ("gift", 1.6, gift),
    ("partyhat", 1.5, partyhat),
    ("candle", 1.3, candle),
    ("popper", 1.6, popper),
    ("icecream", 1.5, icecream),
    ("lollipop", 1.4, lollipop),
    ("crown", 1.6, crown),
    ("candy", 1.4, candy),
    ("blower", 1.5, blower),
    ("pizza", 1.6, pizza),
]
