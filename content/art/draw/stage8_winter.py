"""Stage 8, winter: snow, cosy knits and cold-weather friends in icy blue, berry red and pine."""

import math

from tools.art.svg import circle, ellipse, face, g, line, path, poly, rect, smooth_d, star_points, stroke_path, tube

THEME = "winter"
PALETTE = {"paper": "#f0f5fb", "accent": "#e0606a", "ink": "#33405a", "shadow": "#33405a"}

ICE = "#cfe6f7"
BLUE = "#8dc0ea"
BLUE_DARK = "#6b9fd6"
RED = "#ec6a6f"
RED_DARK = "#cf4f58"
PINE = "#6fb58a"
PINE_DARK = "#4f9670"
SNOW = "#fbfdff"
ORANGE = "#ffa45c"
BROWN = "#b97a4e"
GINGER = "#d9935a"
YELLOW = "#ffd66b"
CREAM = "#fff4e4"


def knit(x0, x1, y, colour="#ffffff"):
    return g([poly([(x, y), (x + 6, y + 8), (x + 12, y)], "none", stroke=colour, sw=3, cut=False)
              for x in range(int(x0), int(x1) - 10, 14)])


def snowman():
    return [
        circle(128, 178, 58, SNOW),
        circle(128, 86, 46, SNOW),
        rect(72, 112, 112, 20, RED, rx=10),
        path("M150 124L168 176L188 170L170 122Z", RED),
        rect(82, 28, 92, 20, "#5a6a8a", rx=8), rect(96, 0 + 6, 64, 34, "#5a6a8a", rx=8),
        poly([(128, 92), (166, 102), (128, 104)], ORANGE, sw=3.5),
        g([circle(112, 80, 5, "#33405a", stroke=None, cut=False), circle(144, 80, 5, "#33405a", stroke=None, cut=False)]),
        ellipse(104, 96, 8, 5, "#f7a6b4", stroke=None, cut=False), ellipse(152, 96, 8, 5, "#f7a6b4", stroke=None,
                                                                             cut=False),
        g([circle(128, y, 6, "#33405a", stroke=None, cut=False) for y in (156, 180, 204)]),
        stroke_path("M74 160L32 130M38 136L26 146M38 136L30 118", BROWN, sw=6),
        stroke_path("M182 160L224 130M218 136L230 146M218 136L226 118", BROWN, sw=6),
    ]


def snowflake():
    arm = "M128 128L128 30M128 60L108 44M128 60L148 44M128 88L110 76M128 88L146 76"
    parts = [g([stroke_path(arm, sw=16)], rot=i * 60, cx=128, cy=128) for i in range(6)]
    parts += [g([stroke_path(arm, BLUE, sw=8, cut=False)], rot=i * 60, cx=128, cy=128) for i in range(6)]
    return parts + [circle(128, 128, 22, ICE), face(128, 128, 0.65)]


def mitten():
    d = ("M78 196L70 100Q66 54 108 50Q150 48 154 96L156 110Q170 88 190 96Q208 108 194 132L170 176L172 196Z")
    return [
        path(d, RED),
        knit(86, 170, 120),
        g([poly(star_points(x, y, 9, 4, n=6), SNOW, stroke=None, cut=False) for x, y in [(104, 90), (126, 150)]]),
        rect(64, 190, 118, 40, SNOW, rx=14),
        g([line(x, 198, x, 222, ICE, sw=4, cut=False) for x in range(80, 172, 14)]),
    ]


def beanie():
    return [
        circle(128, 40, 26, SNOW),
        g([line(128 + 16 * math.cos(math.radians(a)), 40 + 16 * math.sin(math.radians(a)),
                128 + 24 * math.cos(math.radians(a)), 40 + 24 * math.sin(math.radians(a)), ICE, sw=4, cut=False)
           for a in range(0, 360, 45)]),
        path("M40 176Q34 70 128 62Q222 70 216 176Z", BLUE),
        g([stroke_path(f"M{x} 172Q{x + (x - 128) * 0.06} 120 {128 + (x - 128) * 0.35} 70", BLUE_DARK, sw=4, cut=False)
           for x in (70, 100, 128, 156, 186)]),
        knit(58, 200, 118, RED),
        rect(30, 166, 196, 48, RED, rx=18),
        g([line(x, 174, x, 206, RED_DARK, sw=4, cut=False) for x in range(48, 214, 14)]),
    ]


def cocoa():
    return [
        stroke_path("M104 56Q92 40 104 26Q116 12 106 0", "#c9d6e6", sw=7),
        stroke_path("M144 56Q132 40 144 26", "#c9d6e6", sw=7),
        tube("M194 110Q232 110 230 146Q228 180 190 178", RED, 18),
        path("M46 86L202 86L194 200Q192 224 168 224L80 224Q56 224 54 200Z", RED),
        ellipse(124, 86, 78, 16, "#8a5a3c"),
        g([circle(x, y, 12, SNOW, sw=3.5) for x, y in [(98, 80), (124, 74), (150, 82), (116, 90)]]),
        g([poly(star_points(x, y, 14, 6, n=6), SNOW, stroke=None, cut=False) for x, y in [(96, 150), (152, 164)]]),
        face(124, 186, 0.9),
    ]


def penguin():
    return [
        ellipse(128, 138, 76, 92, "#46506e"),
        path("M128 88Q174 90 176 148Q172 214 128 216Q84 214 80 148Q82 90 128 88Z", SNOW, stroke=None, cut=False),
        ellipse(56, 142, 16, 40, "#46506e", extra='transform="rotate(20 56 142)"'),
        ellipse(200, 142, 16, 40, "#46506e", extra='transform="rotate(-20 200 142)"'),
        g([ellipse(x, 226, 20, 10, ORANGE) for x in (104, 152)]),
        g([circle(108, 104, 6, "#33405a", stroke=None, cut=False), circle(148, 104, 6, "#33405a", stroke=None, cut=False),
           circle(110, 102, 2, "#fff", stroke=None, cut=False), circle(150, 102, 2, "#fff", stroke=None, cut=False)]),
        poly([(116, 118), (140, 118), (128, 134)], ORANGE, sw=3.5),
        ellipse(98, 124, 9, 6, "#f7a6b4", stroke=None, cut=False), ellipse(158, 124, 9, 6, "#f7a6b4", stroke=None,
                                                                             cut=False),
        path("M60 70Q128 40 196 70L190 90Q128 66 66 90Z", RED),
        path("M160 84L176 140L196 134L184 82Z", RED),
    ]


def sled():
    return [
        stroke_path("M36 188L200 188Q230 188 230 160", sw=14),
        stroke_path("M36 188L200 188Q230 188 230 160", "#a9b8cc", sw=6, cut=False),
        line(76, 150, 76, 188, sw=8), line(176, 150, 176, 188, sw=8),
        path("M28 120L218 120Q234 120 232 138Q230 156 214 156L40 156Q24 156 24 140Q24 120 28 120Z", RED),
        g([line(x, 126, x, 150, RED_DARK, sw=3.5, cut=False) for x in range(56, 216, 30)]),
        stroke_path("M28 132Q10 110 30 84", sw=6),
        rect(92, 76, 72, 44, YELLOW, rx=10), rect(122, 76, 12, 44, RED, stroke=None, cut=False),
        rect(92, 76, 72, 44, "none", rx=10, cut=False),
        path("M128 76Q108 52 100 64Q96 76 128 76Q160 76 156 64Q148 52 128 76Z", RED, sw=3.5),
    ]


def pinetree():
    lights = [circle(x, y, 6, c, sw=3) for x, y, c in
              [(104, 96, YELLOW), (148, 110, RED), (90, 148, BLUE), (136, 156, YELLOW), (172, 168, RED),
               (76, 198, YELLOW), (118, 200, RED), (160, 206, BLUE)]]
    return [
        rect(110, 206, 36, 32, BROWN),
        poly([(128, 40), (182, 118), (74, 118)], PINE),
        poly([(128, 80), (198, 170), (58, 170)], PINE),
        poly([(128, 124), (214, 218), (42, 218)], PINE),
        g([stroke_path(d, SNOW, sw=9, cut=False) for d in
           ["M92 114Q110 124 128 116Q146 124 168 112", "M74 164Q100 176 128 166Q156 176 184 162",
            "M58 212Q92 224 128 214Q164 224 200 210"]]),
        g(lights),
        poly(star_points(128, 34, 24, 11), YELLOW, sw=4),
    ]


def skate():
    return [
        path("M74 30L146 30L150 142Q196 146 210 168Q214 186 196 186L62 186Q52 186 52 174L60 44Q62 30 74 30Z", SNOW),
        rect(70, 22, 84, 28, BLUE, rx=10),
        g([stroke_path(f"M100 {y}L146 {y + 10}", "#a9b8cc", sw=4, cut=False) for y in (70, 96, 122)]),
        g([circle(100, y, 4, BLUE_DARK, stroke=None, cut=False) for y in (70, 96, 122)]),
        circle(140, 40, 12, RED), circle(160, 36, 10, RED),
        line(84, 186, 84, 210, sw=7), line(176, 186, 176, 210, sw=7),
        stroke_path("M40 212L208 212Q230 212 232 194", sw=12),
        stroke_path("M40 212L208 212Q230 212 232 194", "#c9d6e6", sw=4, cut=False),
    ]


def gingerbread():
    d = ("M128 30Q162 30 162 64Q162 82 150 92L202 100Q222 106 216 124Q210 138 190 134L164 128L174 196"
         "Q178 226 156 226Q140 226 136 202L128 176L120 202Q116 226 100 226Q78 226 82 196L92 128L66 134"
         "Q46 138 40 124Q34 106 54 100L106 92Q94 82 94 64Q94 30 128 30Z")
    icing = [stroke_path(s, SNOW, sw=5, cut=False) for s in
             ["M60 110Q54 118 62 124", "M196 110Q202 118 194 124", "M92 206Q100 212 108 206",
              "M148 206Q156 212 164 206"]]
    return [
        path(d, GINGER), g(icing),
        g([circle(128, y, 7, c, sw=3, cut=False) for y, c in ((116, RED), (140, "#8fd0a8"), (164, RED))]),
        face(128, 62, 0.9),
    ]


def igloo():
    blocks = []
    for y, r in ((170, 96), (140, 88), (110, 66)):
        blocks.append(stroke_path(f"M{128 - r} {y}L{128 + r} {y}", "#a9c8e6", sw=3.5, cut=False))
    for x, y0, y1 in [(80, 170, 200), (140, 170, 200), (180, 170, 200), (100, 140, 170), (160, 140, 170),
                      (128, 110, 140)]:
        blocks.append(line(x, y0, x, y1, "#a9c8e6", sw=3.5, cut=False))
    return [
        path("M24 204Q24 60 128 56Q232 60 232 204Z", SNOW),
        g(blocks),
        path("M90 204L90 170Q90 136 128 136Q166 136 166 170L166 204Z", "#5a6a8a"),
        path("M100 204L100 172Q100 146 128 146Q156 146 156 172L156 204Z", "#46506e", stroke=None, cut=False),
        rect(16, 200, 224, 18, ICE, rx=9),
        g([poly(star_points(x, y, 10, 4, n=6), YELLOW, sw=3) for x, y in [(206, 40)]]),
    ]


def polarbear():
    return [
        circle(64, 66, 26, SNOW), circle(192, 66, 26, SNOW),
        circle(64, 66, 12, "#f7c6d0", stroke=None, cut=False), circle(192, 66, 12, "#f7c6d0", stroke=None, cut=False),
        path(smooth_d([(128, 50), (196, 72), (222, 140), (196, 200), (128, 220), (60, 200), (34, 140), (60, 72)]),
             SNOW),
        ellipse(128, 160, 42, 32, ICE, stroke=None, cut=False),
        ellipse(128, 148, 14, 10, "#33405a", stroke=None, cut=False),
        stroke_path("M128 156L128 168M116 172Q128 180 140 172", sw=3, cut=False),
        g([circle(96, 120, 7, "#33405a", stroke=None, cut=False), circle(160, 120, 7, "#33405a", stroke=None, cut=False),
           circle(98, 118, 2.4, "#fff", stroke=None, cut=False), circle(162, 118, 2.4, "#fff", stroke=None, cut=False)]),
        ellipse(80, 150, 12, 7, "#f7a6b4", stroke=None, cut=False), ellipse(176, 150, 12, 7, "#f7a6b4", stroke=None,
                                                                              cut=False),
        path("M48 196Q128 230 208 196L212 214Q128 246 44 214Z", RED),
    ]


STICKERS = [
    ("snowman", 1.7, snowman),
    ("snowflake", 1.3, snowflake),
    ("mitten", 1.3, mitten),
    ("beanie", 1.4, beanie),
    ("cocoa", 1.4, cocoa),
    ("penguin", 1.5, penguin),
    ("sled", 1.9, sled),
    ("pinetree", 1.8, pinetree),
    ("skate", 1.5, skate),
    ("gingerbread", 1.5, gingerbread),
    ("igloo", 1.8, igloo),
    ("polarbear", 1.5, polarbear),
]
