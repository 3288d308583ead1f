"""Stage 2, garden: flowers, little creatures and garden tools in fresh greens and petal pinks."""

import math

from tools.art.svg import circle, ellipse, face, g, line, path, poly, rect, shine, star_points, stroke_path, tube

THEME = "garden"
PALETTE = {"paper": "#f5f8e4", "accent": "#79b85f", "ink": "#3e4a30", "shadow": "#3e4a30"}

GREEN = "#8fcd6e"
GREEN_DARK = "#5e9f4c"
LEAF = "#a8d982"
PINK = "#f5a0b8"
PINK_DARK = "#e07797"
YELLOW = "#ffd85c"
ORANGE = "#f9a24a"
RED = "#ee6a5e"
BROWN = "#a87048"
CREAM = "#fff4dc"
BLUE = "#8ccbe8"
LILAC = "#c5a3e6"


def leaf_shape(cx, cy, length, width, rot, fill=LEAF, vein=GREEN_DARK):
    d = (f"M{cx} {cy}Q{cx + length * 0.45} {cy - width} {cx + length} {cy}"
         f"Q{cx + length * 0.55} {cy + width} {cx} {cy}Z")
    return g([path(d, fill), stroke_path(f"M{cx + 8} {cy}L{cx + length - 10} {cy}", vein, sw=2.5, cut=False)],
             rot=rot, cx=cx, cy=cy)


def band(cx, cy, rx, ry, x1, x2, steps=8):
    """The part of an ellipse between two vertical lines, as polygon points."""
    top, bottom = [], []
    for i in range(steps + 1):
        x = x1 + (x2 - x1) * i / steps
        h = ry * math.sqrt(max(0.0, 1 - ((x - cx) / rx) ** 2))
        top.append((x, cy - h))
        bottom.append((x, cy + h))
    return top + bottom[::-1]


def tulip():
    return [
        tube("M128 140Q124 190 128 228", GREEN_DARK, 10),
        leaf_shape(126, 222, 76, 20, -62), leaf_shape(130, 222, 70, 18, -118),
        path("M78 78Q76 150 128 152Q180 150 178 78Q156 96 152 70Q140 92 128 56Q116 92 104 70Q100 96 78 78Z", PINK),
        path("M104 70Q100 96 78 78Q80 126 112 144Q96 110 104 70Z", PINK_DARK, stroke=None, cut=False, opacity=0.5),
        face(128, 112, 1.0, blush="#f07a9a"),
    ]


def sunflower():
    petals = [ellipse(128, 64, 17, 34, YELLOW, extra=f'transform="rotate({i * 30} 128 118)"') for i in range(12)]
    petals2 = [ellipse(128, 70, 13, 28, ORANGE, sw=3, extra=f'transform="rotate({i * 30 + 15} 128 118)"')
               for i in range(12)]
    dots = [circle(128 + r * math.cos(a), 118 + r * math.sin(a), 2.6, "#6d4426", stroke=None, cut=False)
            for r, n in ((30, 14), (20, 9)) for a in [i * 2 * math.pi / n for i in range(n)]]
    return [
        tube("M128 160L128 232", GREEN_DARK, 11), leaf_shape(130, 214, 54, 18, -30),
        g(petals2), g(petals), circle(128, 118, 40, "#9a6034"), g(dots), face(128, 120, 1.0, blush="#f6a07a"),
    ]


def mushroom():
    spots = [ellipse(x, y, rx, ry, "#fff7ea", stroke=None, cut=False)
             for x, y, rx, ry in [(92, 96, 14, 11), (128, 70, 12, 9), (166, 98, 15, 12), (60, 124, 8, 7),
                                  (196, 126, 8, 7), (126, 112, 9, 7)]]
    return [
        path("M90 146Q84 206 96 218Q128 232 160 218Q172 206 166 146Z", CREAM),
        path("M30 140Q30 52 128 46Q226 52 226 140Q226 156 206 154L50 154Q30 156 30 140Z", RED),
        g(spots),
        face(128, 184, 1.1),
    ]


def ladybug():
    legs = [stroke_path(f"M{128 + dx * 60} {y}L{128 + dx * 86} {y + dy}", sw=6)
            for dx in (-1, 1) for y, dy in ((112, -14), (148, 0), (184, 14))]
    spots = [circle(x, y, r, "#3b3030", stroke=None, cut=False)
             for x, y, r in [(96, 120, 11), (160, 120, 11), (88, 164, 9), (168, 164, 9), (112, 198, 8),
                             (144, 198, 8)]]
    return [
        g(legs),
        stroke_path("M112 62Q100 30 84 28", sw=5), stroke_path("M144 62Q156 30 172 28", sw=5),
        circle(84, 28, 6, "#3b3030"), circle(172, 28, 6, "#3b3030"),
        circle(128, 78, 34, "#3b3030"),
        ellipse(128, 152, 66, 72, RED),
        line(128, 86, 128, 222, "#3b3030", sw=4, cut=False), g(spots),
        g([circle(116, 72, 5, "#fff", stroke=None, cut=False), circle(140, 72, 5, "#fff", stroke=None, cut=False),
           circle(117, 73, 2.6, "#3b3030", stroke=None, cut=False),
           circle(141, 73, 2.6, "#3b3030", stroke=None, cut=False)]),
        shine(128, 152, 54, rot=-135),
    ]


def butterfly():
    def wing(d, fill):
        return path(d, fill)
    dots = [circle(x, y, r, "#fff5fb", stroke=None, cut=False)
            for x, y, r in [(74, 84, 10), (182, 84, 10), (88, 170, 7), (168, 170, 7), (56, 116, 5), (200, 116, 5)]]
    return [
        wing("M122 118Q92 30 46 50Q18 70 40 118Q60 146 122 130Z", LILAC),
        wing("M134 118Q164 30 210 50Q238 70 216 118Q196 146 134 130Z", LILAC),
        wing("M122 134Q70 138 62 178Q60 206 90 206Q118 200 126 150Z", PINK),
        wing("M134 134Q186 138 194 178Q196 206 166 206Q138 200 130 150Z", PINK),
        g(dots),
        stroke_path("M122 74Q112 46 96 40", sw=4.5), stroke_path("M134 74Q144 46 160 40", sw=4.5),
        circle(96, 40, 6, PINK_DARK), circle(160, 40, 6, PINK_DARK),
        rect(114, 74, 28, 132, "#7a5a8f", rx=14),
        g([circle(122, 94, 2.8, "#fff", stroke=None, cut=False), circle(134, 94, 2.8, "#fff", stroke=None, cut=False)]),
    ]


def snail():
    spiral = ("M150 124Q150 108 136 108Q118 108 118 128Q118 152 144 154Q176 154 178 122Q178 84 140 80"
              "Q96 80 94 126")
    return [
        path("M36 206Q28 170 60 150Q82 140 100 168Q120 196 170 196Q214 196 222 206Q226 214 214 214L46 214Q36 214 36 206Z",
             "#f6d7a8"),
        stroke_path("M62 152L52 100", sw=5), stroke_path("M80 150L84 98", sw=5),
        circle(52, 98, 8, "#f6d7a8"), circle(84, 96, 8, "#f6d7a8"),
        circle(140, 130, 66, "#f0a968"),
        stroke_path(spiral, "#c27a43", sw=7, cut=False),
        face(62, 180, 0.8),
        shine(140, 130, 54, rot=-130),
    ]


def bee():
    stripes = [poly(band(128, 140, 76, 58, x1, x2), "#5a4030", stroke=None, cut=False)
               for x1, x2 in [(110, 130), (150, 170)]]
    return [
        ellipse(96, 72, 34, 24, "#e3f4fb", sw=3.5, opacity=None, extra='transform="rotate(-25 96 72)"'),
        ellipse(152, 66, 34, 24, "#e3f4fb", sw=3.5, extra='transform="rotate(20 152 66)"'),
        poly([(202, 140), (230, 134), (204, 150)], "#5a4030", sw=3),
        ellipse(128, 140, 76, 58, YELLOW),
        g(stripes),
        ellipse(128, 140, 76, 58, "none", cut=False),
        stroke_path("M68 102Q56 70 38 66", sw=4.5), circle(38, 66, 6, "#5a4030"),
        face(84, 140, 1.0, blush="#f7a07a"),
    ]


def wateringcan():
    drops = [ellipse(x, y, 5, 8, BLUE, sw=3) for x, y in [(222, 176), (208, 200), (230, 212)]]
    return [
        tube("M176 104Q206 70 224 64", "#7fb8d8", 16),
        ellipse(226, 60, 12, 18, "#7fb8d8", extra='transform="rotate(-30 226 60)"'),
        tube("M70 110Q28 110 32 150Q34 186 70 186", "#6fa8cc", 14),
        rect(60, 92, 124, 120, "#8ccbe8", rx=20),
        rect(60, 118, 124, 20, "#fff4dc", stroke=None, cut=False),
        tube("M84 92Q122 46 160 92", "#6fa8cc", 14),
        g(drops),
        g([circle(90, 178, 8, PINK, stroke=None, cut=False), circle(104, 186, 6, YELLOW, stroke=None, cut=False),
           circle(150, 180, 7, PINK, stroke=None, cut=False)]),
        rect(60, 92, 124, 120, "none", rx=20, cut=False),
    ]


def carrot():
    ridges = [stroke_path(f"M{x1} {y}L{x1 + w} {y}", "#d97f2e", sw=3.5, cut=False)
              for x1, y, w in [(102, 112, 22), (136, 140, 20), (110, 168, 18), (138, 192, 12)]]
    return [
        path("M128 72Q88 58 70 28Q108 36 124 62Q116 30 128 16Q142 30 134 62Q150 36 186 28Q168 58 128 72Z", GREEN),
        path("M86 84Q128 62 170 84Q164 150 134 222Q128 232 122 222Q92 150 86 84Z", ORANGE),
        g(ridges),
        face(128, 104, 0.9, blush="#ff8a70"),
    ]


def leaf():
    veins = [stroke_path(f"M{x0} {y0}Q{xm} {ym} {x1} {y1}", GREEN_DARK, sw=3, cut=False)
             for x0, y0, xm, ym, x1, y1 in [(110, 170, 84, 150, 64, 152), (128, 140, 104, 112, 80, 108),
                                            (146, 110, 126, 80, 108, 66), (120, 156, 150, 156, 170, 176),
                                            (140, 124, 170, 120, 190, 136), (156, 94, 182, 84, 196, 96)]]
    return [
        tube("M86 196Q66 222 40 232", GREEN_DARK, 9),
        path("M86 196Q30 150 54 90Q84 28 214 30Q226 140 176 186Q130 224 86 196Z", GREEN),
        stroke_path("M86 196Q140 120 204 42", GREEN_DARK, sw=4, cut=False),
        g(veins),
        ellipse(170, 150, 12, 14, "#e8f7ff", sw=3, opacity=0.95),
        circle(166, 146, 3, "#fff", stroke=None, cut=False),
    ]


def birdhouse():
    return [
        rect(118, 176, 20, 58, BROWN),
        poly([(60, 112), (128, 56), (196, 112), (196, 186), (60, 186)], "#a8d4ee"),
        path("M42 118L128 40L214 118", "none", sw=24),
        path("M42 118L128 40L214 118", "none", stroke="#e9705f", sw=15, cut=False),
        circle(128, 126, 22, "#5a4332"),
        rect(98, 160, 60, 10, BROWN, rx=5),
        g([circle(84, 176, 6, "#fff", stroke=None, cut=False), circle(172, 176, 6, "#fff", stroke=None, cut=False)]),
        path("M150 28Q168 8 184 28Q200 20 196 40L170 48Q150 44 150 28Z", YELLOW),
        circle(170, 28, 3, "#3e4a30", stroke=None, cut=False),
        poly([(184, 26), (196, 24), (188, 32)], ORANGE, sw=2.5),
    ]


def cactus():
    spines = [stroke_path(f"M{x - 4} {y}L{x + 4} {y}", "#e8f5d2", sw=3, cut=False)
              for x, y in [(112, 78), (138, 100), (118, 130), (142, 150), (70, 118), (190, 98), (116, 168)]]
    return [
        path("M74 168L182 168L172 222Q170 232 160 232L96 232Q86 232 84 222Z", "#e9875c"),
        rect(66, 160, 124, 22, "#f29c72", rx=8),
        path("M100 164L100 66Q100 38 128 38Q156 38 156 66L156 164Z", GREEN),
        path("M100 134Q60 134 60 108L60 92Q60 80 72 80Q84 80 84 92L84 110Q100 112 100 112Z", GREEN),
        path("M156 114Q196 114 196 88L196 72Q196 60 184 60Q172 60 172 72L172 92Q156 94 156 94Z", GREEN),
        g(spines),
        poly(star_points(128, 38, 18, 8, n=5), PINK, sw=3.5), circle(128, 38, 5, YELLOW, stroke=None, cut=False),
        face(128, 206, 0.8),
    ]


STICKERS = [
    ("tulip", 1.4, tulip),
    ("sunflower", 1.7, sunflower),
    ("mushroom", 1.4, mushroom),
    ("ladybug", 1.3, ladybug),
    ("butterfly", 1.6, butterfly),
    ("snail", 1.5, snail),
    ("bee", 1.3, bee),
    ("wateringcan", 1.8, wateringcan),
    ("carrot", 1.4, carrot),
    ("leaf", 1.5, leaf),
    ("birdhouse", 1.8, birdhouse),
    ("cactus", 1.5, cactus),
]
