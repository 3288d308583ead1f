"""Stage 6, bakery: breads, pastries and sweets in toasted browns, icing pink and mint."""

import math

from tools.art.svg import circle, ellipse, face, g, line, path, poly, rect, shine, smooth_d, stroke_path, tube

THEME = "bakery"
PALETTE = {"paper": "#fbefe2", "accent": "#d9945a", "ink": "#5a3c2a", "shadow": "#5a3c2a"}

CRUST = "#e8a45c"
CRUST_DARK = "#c97e3c"
DOUGH = "#fbe0b0"
ICING = "#f8a9c2"
ICING_DARK = "#e884a6"
MINT = "#a6e3cf"
CHOC = "#8a5a3c"
CREAM = "#fff4e2"
YELLOW = "#ffd774"
RED = "#ee6b6b"
BLUE = "#9fd3f0"
LILAC = "#c8b0ee"

SPRINKLE_COLOURS = ["#ffffff", "#ffd774", "#8fd0f2", "#a6e3cf", "#c8b0ee"]


def sprinkles(spots):
    out = []
    for i, (x, y, a) in enumerate(spots):
        dx, dy = 6 * math.cos(math.radians(a)), 6 * math.sin(math.radians(a))
        out.append(line(x - dx, y - dy, x + dx, y + dy, SPRINKLE_COLOURS[i % len(SPRINKLE_COLOURS)], sw=5,
                        cut=False))
    return g(out)


def croissant():
    segs = [
        path("M100 92Q128 60 156 92L160 170Q128 186 96 170Z", CRUST),
        path("M100 100Q70 96 62 124L70 174Q86 180 100 168Z", CRUST),
        path("M156 100Q186 96 194 124L186 174Q170 180 156 168Z", CRUST),
        path("M64 128Q38 134 30 168Q40 184 72 172Z", CRUST_DARK),
        path("M192 128Q218 134 226 168Q216 184 184 172Z", CRUST_DARK),
    ]
    return [
        g(segs[3:]), g(segs[1:3]), segs[0],
        g([stroke_path(f"M{x} {y}Q{x + 6} {y + 20} {x} {y + 40}", "#f6c48a", sw=4, cut=False)
           for x, y in [(118, 110), (138, 110)]]),
        face(128, 138, 0.9),
    ]


def cupcake():
    return [
        path("M62 140L194 140L176 222Q174 230 166 230L90 230Q82 230 80 222Z", BLUE),
        g([line(x, 146, x + (x - 128) * 0.14, 224, "#7ab9de", sw=4, cut=False) for x in (92, 110, 128, 146, 164)]),
        path(smooth_d([(44, 142), (60, 104), (96, 94), (104, 66), (128, 54), (152, 66), (160, 94), (196, 104),
                       (212, 142), (128, 150)]), ICING),
        sprinkles([(86, 120, 30), (112, 100, -40), (150, 96, 60), (172, 124, -20), (128, 124, 10), (108, 136, 80),
                   (150, 138, -60)]),
        circle(128, 40, 16, RED), tube("M128 26Q132 12 144 8", "#7c9f52", 5),
        circle(122, 36, 4, "#ffb0b0", stroke=None, cut=False),
        face(128, 188, 1.0),
    ]


def donut():
    icing = smooth_d([(128, 46), (180, 58), (208, 96), (212, 132), (196, 168), (200, 194), (160, 202), (128, 196),
                      (96, 206), (62, 186), (50, 150), (48, 104), (76, 62)])
    return [
        circle(128, 134, 94, CRUST),
        path(icing, ICING, sw=4),
        circle(128, 130, 30, CRUST), circle(128, 130, 30, "none", sw=4.5, cut=False),
        sprinkles([(84, 92, 30), (112, 70, -40), (156, 76, 60), (184, 110, -20), (184, 154, 40), (150, 180, 80),
                   (96, 178, -60), (72, 136, 10), (110, 104, 70), (154, 112, -30)]),
        shine(128, 130, 76, rot=-130, opacity=0.4),
    ]


def bread():
    return [
        path("M36 150Q26 92 72 70Q128 44 184 70Q230 92 220 150L214 206Q212 218 200 218L56 218Q44 218 42 206Z",
             CRUST),
        path("M50 152Q46 104 82 88Q128 68 174 88Q210 104 206 152L202 196L54 196Z", DOUGH, stroke=None, cut=False),
        g([stroke_path(f"M{x} 84Q{x + 14} 74 {x + 26} 82", CRUST_DARK, sw=4, cut=False) for x in (80, 114, 148)]),
        face(128, 150, 1.2),
    ]


def pretzel():
    loop = "M128 92C100 44 30 50 32 116C34 182 96 208 128 208C160 208 222 182 224 116C226 50 156 44 128 92"
    arms = ["M146 84C124 124 102 152 82 196", "M110 84C132 124 154 152 174 196"]
    salt = [rect(x, y, 7, 7, "#fffaf0", stroke=None, cut=False, extra=f'transform="rotate(30 {x} {y})"')
            for x, y in [(52, 110), (84, 64), (178, 66), (206, 110), (64, 164), (190, 168), (128, 196), (128, 122)]]
    parts = [stroke_path(loop, sw=36), stroke_path(loop, CRUST_DARK, sw=27, cut=False)]
    for arm in arms:
        parts += [stroke_path(arm, sw=36), stroke_path(arm, CRUST_DARK, sw=27, cut=False)]
    return parts + [g(salt)]


def cookie():
    chips = [path(blob_d(x, y, 10), CHOC, stroke=None, cut=False) for x, y in
             [(90, 96), (146, 80), (176, 130), (118, 132), (86, 160), (144, 176), (188, 176)]]
    edge = smooth_d([(128 + r * math.cos(math.radians(a)), 128 + r * math.sin(math.radians(a)))
                     for a, r in zip(range(0, 360, 30), [96, 92, 98, 94, 97, 91, 96, 93, 98, 92, 95, 97])])
    crumbs = [circle(x, y, 3, "#d99a50", stroke=None, cut=False) for x, y in [(70, 120), (200, 100), (110, 196)]]
    return [path(edge, "#f0bc72"), g(chips), g(crumbs), face(128, 128, 1.1)]


def blob_d(x, y, r):
    return smooth_d([(x + r * math.cos(math.radians(a)) * (1 + 0.2 * math.sin(a)), y + r * math.sin(math.radians(a)))
                     for a in range(0, 360, 72)])


def pie():
    lattice = []
    for x in (76, 108, 140, 172):
        lattice.append(rect(x, 92, 16, 78, "#f6c48a", sw=3.5, cut=False))
    for y in (104, 136):
        lattice.append(rect(56, y, 144, 16, "#f6c48a", sw=3.5, cut=False))
    return [
        path("M28 150Q40 214 128 214Q216 214 228 150Z", "#d88a48"),
        ellipse(128, 130, 102, 50, CRUST_DARK),
        ellipse(128, 130, 86, 38, "#c2455a", stroke=None, cut=False),
        g(lattice),
        ellipse(128, 130, 102, 50, "none", sw=10, stroke="#f6c48a", cut=False),
        ellipse(128, 130, 106, 54, "none", cut=False),
        g([circle(x, y, 7, "#c2455a", sw=3, cut=False) for x, y in [(92, 124), (156, 124), (124, 156)]]),
    ]


def cakeslice():
    return [
        poly([(36, 120), (212, 70), (212, 200), (36, 200)], CREAM),
        poly([(36, 112), (212, 62), (212, 92), (36, 140)], ICING, stroke=None, cut=False),
        poly([(36, 150), (212, 126), (212, 140), (36, 164)], ICING, stroke=None, cut=False),
        poly([(36, 120), (212, 70), (212, 200), (36, 200)], "none", cut=False),
        path("M36 120L212 70L226 66Q232 56 216 52Q186 52 36 96Q22 108 36 120Z", ICING),
        circle(186, 44, 20, RED), tube("M186 26Q190 12 202 8", "#7c9f52", 5),
        face(120, 176, 1.0),
    ]


def muffin():
    return [
        path("M60 138L196 138L180 222Q178 230 170 230L86 230Q78 230 76 222Z", "#f2a7b8"),
        g([line(x, 144, x + (x - 128) * 0.14, 224, "#e08aa0", sw=4, cut=False) for x in (96, 128, 160)]),
        path(smooth_d([(46, 142), (48, 98), (86, 62), (128, 50), (170, 62), (208, 98), (210, 142), (128, 150)]),
             "#b8784a"),
        g([path(blob_d(x, y, 8), "#5e3a26", stroke=None, cut=False) for x, y in
           [(88, 96), (128, 76), (168, 100), (110, 120), (150, 124), (72, 128), (190, 130)]]),
        face(128, 190, 1.0),
    ]


def baguette():
    cuts = [stroke_path(f"M{x} {y}Q{x + 18} {y - 16} {x + 34} {y - 18}", "#f6cf96", sw=7, cut=False)
            for x, y in [(70, 176), (110, 142), (150, 108)]]
    return [
        path("M40 214Q20 196 40 170L170 56Q196 32 218 48Q234 64 214 90L84 204Q62 226 40 214Z", CRUST),
        g(cuts),
        stroke_path("M58 200Q72 206 84 196", CRUST_DARK, sw=3, cut=False),
    ]


def macaron():
    return [
        path("M44 170Q44 214 128 214Q212 214 212 170L212 160L44 160Z", MINT),
        rect(48, 128, 160, 34, CREAM, rx=16),
        path("M44 120Q44 44 128 44Q212 44 212 120L212 132L44 132Z", MINT),
        stroke_path("M54 134Q70 126 84 134Q100 126 114 134Q130 126 144 134Q160 126 174 134Q190 126 202 134",
                    "#7ccbb0", sw=4, cut=False),
        face(128, 90, 1.2),
        stroke_path("M70 80Q80 62 102 56", "#fff", sw=7, cut=False, opacity=0.6),
    ]


def rollingpin():
    body = g([
        tube("M36 128L74 128", "#d9a06a", 18), tube("M182 128L220 128", "#d9a06a", 18),
        rect(70, 98, 116, 60, "#f2c890", rx=26),
        g([line(96, 108, 96, 148, "#e3aa6c", sw=3, cut=False), line(160, 108, 160, 148, "#e3aa6c", sw=3, cut=False)]),
        stroke_path("M86 110L170 110", "#fff1d8", sw=6, cut=False, opacity=0.8),
        circle(36, 128, 18, "#c98a52"), circle(220, 128, 18, "#c98a52"),
    ], rot=-20, cx=128, cy=128)
    return [body, ellipse(172, 200, 46, 18, "#fbe9c8", sw=3.5)]


STICKERS = [
    ("croissant", 1.6, croissant),
    ("cupcake", 1.4, cupcake),
    ("donut", 1.4, donut),
    ("bread", 1.6, bread),
    ("pretzel", 1.4, pretzel),
    ("cookie", 1.3, cookie),
    ("pie", 1.7, pie),
    ("cakeslice", 1.5, cakeslice),
    ("muffin", 1.4, muffin),
    ("baguette", 1.9, baguette),
    ("macaron", 1.2, macaron),
    ("rollingpin", 1.9, rollingpin),
]
