"""Stage 5, pets: cuddly animals and their toys in warm peach, caramel and sky blue."""

from tools.art.svg import circle, ellipse, face, g, line, path, poly, rect, smooth_d, stroke_path, tube

THEME = "pets"
PALETTE = {"paper": "#fdf1e8", "accent": "#f0936e", "ink": "#4c3833", "shadow": "#4c3833"}

ORANGE = "#ffb36b"
CARAMEL = "#d9a06a"
CREAM = "#fff1dc"
GREY = "#c9c4cf"
PINK = "#f7a6b4"
BLUE = "#8fcbef"
RED = "#ef7265"
GREEN = "#9fd48a"
YELLOW = "#ffd66b"
BROWN = "#a8714a"
WHITE = "#fffaf4"


def whiskers(cx, cy, spread=40):
    out = []
    for side in (-1, 1):
        for dy in (-6, 4):
            out.append(stroke_path(f"M{cx + side * 22} {cy + dy}L{cx + side * spread} {cy + dy * 1.8}",
                                   sw=2.5, cut=False))
    return g(out)


def cat():
    return [
        path("M186 200Q236 196 226 150Q220 130 206 140Q214 170 184 178Z", ORANGE),
        ellipse(128, 190, 64, 42, ORANGE),
        poly([(48, 104), (58, 30), (110, 70)], ORANGE), poly([(208, 104), (198, 30), (146, 70)], ORANGE),
        poly([(60, 86), (64, 48), (92, 70)], PINK, stroke=None, cut=False),
        poly([(196, 86), (192, 48), (164, 70)], PINK, stroke=None, cut=False),
        ellipse(128, 116, 84, 66, ORANGE),
        path("M104 54Q128 46 152 54L146 74Q128 70 110 74Z", "#f09a4e", stroke=None, cut=False),
        ellipse(128, 136, 28, 18, CREAM, stroke=None, cut=False),
        face(128, 120, 1.4),
        whiskers(128, 134, 60),
        poly([(123, 126), (133, 126), (128, 131)], PINK, sw=2, cut=False),
        g([ellipse(x, 222, 16, 10, CREAM) for x in (104, 152)]),
    ]


def dog():
    return [
        ellipse(128, 196, 60, 36, CARAMEL),
        path("M58 66Q30 70 28 120Q30 150 52 150Q70 140 74 100Z", BROWN),
        path("M198 66Q226 70 228 120Q226 150 204 150Q186 140 182 100Z", BROWN),
        ellipse(128, 112, 76, 70, CARAMEL),
        ellipse(100, 96, 22, 26, CREAM, stroke=None, cut=False),
        ellipse(128, 142, 36, 26, CREAM),
        ellipse(128, 130, 12, 9, "#4c3833", stroke=None, cut=False),
        stroke_path("M128 138L128 148M116 150Q128 158 140 150", sw=3, cut=False),
        path("M122 152Q128 176 136 152Z", RED, sw=3, cut=False),
        g([ellipse(x, 106, 6, 7, "#4c3833", stroke=None, cut=False) for x in (100, 156)]),
        g([circle(x + 2, 103, 2, "#fff", stroke=None, cut=False) for x in (100, 156)]),
        ellipse(86, 130, 10, 6, PINK, stroke=None, cut=False, opacity=0.8),
        ellipse(170, 130, 10, 6, PINK, stroke=None, cut=False, opacity=0.8),
        rect(84, 170, 88, 14, RED, rx=7), circle(128, 190, 10, YELLOW),
    ]


def bunny():
    return [
        ellipse(96, 62, 20, 50, WHITE, extra='transform="rotate(-10 96 62)"'),
        ellipse(160, 62, 20, 50, WHITE, extra='transform="rotate(10 160 62)"'),
        ellipse(96, 64, 9, 36, PINK, stroke=None, cut=False, extra='transform="rotate(-10 96 64)"'),
        ellipse(160, 64, 9, 36, PINK, stroke=None, cut=False, extra='transform="rotate(10 160 64)"'),
        ellipse(128, 196, 62, 40, WHITE),
        circle(192, 206, 16, WHITE),
        ellipse(128, 140, 66, 54, WHITE),
        face(128, 140, 1.4),
        poly([(123, 148), (133, 148), (128, 153)], PINK, sw=2, cut=False),
        g([ellipse(x, 228, 16, 9, WHITE) for x in (102, 154)]),
    ]


def hamster():
    return [
        circle(70, 70, 22, "#f2b98a"), circle(186, 70, 22, "#f2b98a"),
        circle(70, 70, 11, PINK, stroke=None, cut=False), circle(186, 70, 11, PINK, stroke=None, cut=False),
        path(smooth_d([(128, 48), (196, 74), (218, 150), (190, 212), (128, 226), (66, 212), (38, 150), (60, 74)]),
             "#f2b98a"),
        path(smooth_d([(128, 120), (176, 140), (184, 196), (128, 218), (72, 196), (80, 140)]), CREAM, stroke=None,
             cut=False),
        face(128, 120, 1.4),
        g([ellipse(x, 176, 14, 10, "#f2b98a", sw=3.5) for x in (106, 150)]),
        ellipse(128, 166, 12, 14, "#c98a52", sw=3.5),
    ]


def parrot():
    return [
        path("M150 168Q168 216 150 238Q138 222 132 186Z", "#5fb0e0"),
        path("M112 172Q96 220 112 238Q128 222 132 186Z", YELLOW),
        path(smooth_d([(128, 30), (176, 50), (186, 110), (176, 176), (128, 196), (86, 176), (74, 110), (84, 56)]),
             RED),
        path("M100 116Q92 168 130 186Q168 168 160 120Q130 140 100 116Z", "#5fb0e0", sw=3.5, cut=False),
        ellipse(142, 86, 28, 24, CREAM, stroke=None, cut=False),
        path("M164 78Q204 80 206 110Q200 126 184 118Q180 100 162 102Z", YELLOW),
        circle(146, 82, 8, "#4c3833", stroke=None, cut=False), circle(149, 79, 2.5, "#fff", stroke=None, cut=False),
        stroke_path("M120 34Q112 16 122 8M130 32Q132 12 144 8", "#ef7265", sw=7),
        tube("M84 196L172 196", BROWN, 12),
    ]


def fishbowl():
    return [
        path(smooth_d([(128, 54), (196, 80), (222, 142), (196, 204), (128, 224), (60, 204), (34, 142), (60, 80)]),
             "#d6f0fb"),
        path("M40 130Q128 116 216 130Q222 200 128 222Q34 200 40 130Z", "#9fd8f3", stroke=None, cut=False),
        rect(76, 42, 104, 22, "#d6f0fb", rx=10),
        g([path("M140 160Q112 136 88 156Q112 180 140 160Z", ORANGE, sw=3.5),
           poly([(138, 160), (158, 144), (158, 176)], ORANGE, sw=3.5),
           circle(100, 154, 3, "#4c3833", stroke=None, cut=False)]),
        path("M150 218Q152 196 162 190Q170 200 166 220Z", GREEN, sw=3, cut=False),
        g([circle(x, y, r, "#fff", sw=2.5, cut=False) for x, y, r in [(106, 126, 5), (118, 104, 7), (108, 84, 4)]]),
        path(smooth_d([(128, 54), (196, 80), (222, 142), (196, 204), (128, 224), (60, 204), (34, 142), (60, 80)]),
             "none", cut=False),
        stroke_path("M58 110Q62 90 80 80", "#fff", sw=8, cut=False, opacity=0.8),
    ]


def bone():
    d = ("M64 96Q40 70 58 52Q80 40 94 66L162 66Q176 40 198 52Q216 70 192 96Q216 122 198 140Q176 150 162 126"
         "L94 126Q80 150 58 140Q40 122 64 96Z")
    return [g([path(d, CREAM), face(128, 96, 0.9)], rot=-24, cx=128, cy=96, ty=30)]


def paw():
    return [
        ellipse(128, 160, 58, 50, PINK),
        ellipse(66, 100, 22, 28, PINK, extra='transform="rotate(-20 66 100)"'),
        ellipse(104, 64, 22, 28, PINK, extra='transform="rotate(-6 104 64)"'),
        ellipse(152, 64, 22, 28, PINK, extra='transform="rotate(6 152 64)"'),
        ellipse(190, 100, 22, 28, PINK, extra='transform="rotate(20 190 100)"'),
        g([ellipse(x, y, 8, 10, "#ffd0d8", stroke=None, cut=False) for x, y in
           [(62, 92), (100, 56), (148, 56), (186, 92)]]),
        ellipse(110, 146, 16, 10, "#ffd0d8", stroke=None, cut=False),
    ]


def yarn():
    lines = [stroke_path(d, "#e77d9a", sw=4, cut=False) for d in [
        "M66 96Q128 60 190 100", "M54 134Q128 90 200 146", "M66 176Q128 128 182 190",
        "M96 52Q70 128 110 202", "M150 50Q186 120 160 206"]]
    return [
        stroke_path("M180 190Q214 228 236 200Q240 182 222 178", sw=9),
        stroke_path("M180 190Q214 228 236 200Q240 182 222 178", PINK, sw=3, cut=False),
        circle(128, 128, 82, PINK), g(lines), circle(128, 128, 82, "none", cut=False),
        tube("M28 222L96 176", "#d8d4de", 9), tube("M52 230L112 186", "#d8d4de", 9),
    ]


def doghouse():
    return [
        poly([(52, 118), (128, 64), (204, 118), (204, 216), (52, 216)], "#f6c48a"),
        path("M30 124L128 46L226 124", "none", sw=28),
        path("M30 124L128 46L226 124", "none", stroke=RED, sw=19, cut=False),
        path("M96 216L96 166Q96 136 128 136Q160 136 160 166L160 216Z", "#6a4e42"),
        g([line(52, 160, 96, 160, "#d9a06a", sw=3, cut=False), line(160, 160, 204, 160, "#d9a06a", sw=3, cut=False),
           line(52, 190, 96, 190, "#d9a06a", sw=3, cut=False), line(160, 190, 204, 190, "#d9a06a", sw=3, cut=False)]),
        rect(104, 96, 48, 22, WHITE, rx=6), path("M114 108Q128 98 142 108", "none", sw=3, cut=False),
        rect(40, 212, 176, 14, BROWN, rx=7),
    ]


def bowl():
    kibble = [circle(x, y, 10, "#c98a52", sw=3.5) for x, y in
              [(84, 116), (106, 106), (130, 102), (154, 106), (176, 116), (96, 124), (144, 122), (120, 120)]]
    return [
        g(kibble),
        rect(88, 196, 80, 16, "#7ab6de", rx=8),
        path("M36 128L220 128Q212 206 128 206Q44 206 36 128Z", BLUE),
        ellipse(128, 128, 92, 16, "#b9e0f7"),
        path("M110 166Q100 152 110 146Q118 142 128 152Q138 142 146 146Q156 152 146 166L128 182Z", PINK, sw=3.5,
             cut=False),
    ]


def mouse():
    return [
        stroke_path("M190 168Q232 150 220 112Q212 90 190 100", sw=7),
        stroke_path("M190 168Q232 150 220 112Q212 90 190 100", PINK, sw=2.5, cut=False),
        circle(88, 90, 26, GREY), circle(88, 90, 14, PINK, stroke=None, cut=False),
        path("M24 176Q40 104 110 100Q196 100 200 176Q200 190 186 190L38 190Q22 190 24 176Z", GREY),
        circle(30, 172, 9, PINK),
        circle(66, 146, 6, "#4c3833", stroke=None, cut=False), circle(68, 144, 2, "#fff", stroke=None, cut=False),
        ellipse(88, 168, 10, 6, PINK, stroke=None, cut=False, opacity=0.8),
        g([ellipse(x, 194, 14, 8, GREY) for x in (72, 160)]),
    ]


STICKERS = [
    ("cat", 1.6, cat),
    ("dog", 1.6, dog),
    ("bunny", 1.5, bunny),
    ("hamster", 1.3, hamster),
    ("parrot", 1.6, parrot),
    ("fishbowl", 1.7, fishbowl),
    ("bone", 1.3, bone),
    ("paw", 1.2, paw),
    ("yarn", 1.4, yarn),
    ("doghouse", 1.9, doghouse),
    ("bowl", 1.5, bowl),
    ("mouse", 1.3, mouse),
]
