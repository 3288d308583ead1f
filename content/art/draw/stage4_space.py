"""Stage 4, space: rockets, planets and friendly visitors in lavender, midnight blue and gold."""

from tools.art.svg import circle, ellipse, face, g, line, path, poly, rect, shine, star_points, stroke_path, tube

THEME = "space"
PALETTE = {"paper": "#f1eefa", "accent": "#7a6bd4", "ink": "#34305a", "shadow": "#34305a"}

LAVENDER = "#b9a8f0"
PURPLE = "#8f7ae0"
NAVY = "#4d5a9e"
GOLD = "#ffd05a"
ORANGE = "#ff9d5c"
PINK = "#ff9fc0"
MINT = "#8fe3c8"
SKY = "#8fd0f2"
WHITE = "#fdfbff"
GREY = "#c9cbe0"


def rocket():
    return [
        path("M102 180Q96 214 128 236Q160 214 154 180Z", ORANGE),
        path("M112 180Q110 204 128 220Q146 204 144 180Z", GOLD, stroke=None, cut=False),
        path("M92 130Q56 150 58 196L98 178Z", PINK),
        path("M164 130Q200 150 198 196L158 178Z", PINK),
        path("M128 24Q182 60 170 150L162 182L94 182L86 150Q74 60 128 24Z", WHITE),
        path("M128 24Q152 40 162 64L94 64Q104 40 128 24Z", PINK, stroke=None, cut=False),
        stroke_path("M94 64L162 64", sw=4, cut=False),
        circle(128, 110, 24, SKY), circle(120, 102, 6, "#e8f6ff", stroke=None, cut=False),
        rect(112, 176, 32, 12, GREY, rx=4),
        stroke_path("M128 24Q182 60 170 150L162 182L94 182L86 150Q74 60 128 24Z", sw=4.5, cut=False),
    ]


def planet():
    return [
        tube("M20 150Q10 124 128 92Q246 62 236 100", GOLD, 19),
        circle(128, 128, 74, LAVENDER),
        path("M62 96Q96 86 130 94Q170 104 196 96", "none", stroke=PURPLE, sw=10, cut=False, opacity=0.6),
        path("M56 146Q100 136 134 150Q170 162 200 150", "none", stroke=PURPLE, sw=10, cut=False, opacity=0.6),
        face(128, 126, 1.3, blush="#ff9fc0"),
        tube("M236 100Q246 136 128 166Q10 194 20 150", GOLD, 19),
        shine(128, 128, 62, rot=-135, opacity=0.45),
    ]


def moon():
    craters = [circle(x, y, r, "#f5dc8a", sw=3, cut=False) for x, y, r in [(88, 76, 10), (70, 150, 12), (110, 194, 9)]]
    return [
        path("M150 30Q62 40 50 128Q44 210 136 228Q190 232 218 192Q140 196 114 136Q92 76 150 30Z", GOLD),
        g(craters),
        face(96, 126, 1.1, blush="#ffab8a"),
        g([poly(star_points(186, 74, 20, 8), WHITE, sw=3.5), poly(star_points(206, 132, 12, 5), WHITE, sw=3)]),
    ]


def star():
    return [poly(star_points(128, 134, 108, 52, n=5), GOLD, sw=6),
            poly(star_points(128, 134, 82, 40, n=5), "#ffe48f", stroke=None, cut=False),
            face(128, 138, 1.3, blush="#ffab8a")]


def astronaut():
    return [
        rect(70, 150, 116, 78, WHITE, rx=32),
        rect(100, 170, 56, 34, GREY, rx=8), g([circle(x, 187, 5, c, stroke=None, cut=False)
                                               for x, c in ((114, PINK), (128, GOLD), (142, MINT))]),
        circle(128, 98, 76, WHITE),
        rect(66, 64, 124, 84, NAVY, rx=40),
        path("M86 86Q92 74 110 72", "none", stroke="#c5d3ff", sw=7, cut=False, opacity=0.8),
        face(128, 110, 1.3, blush="#ff9fc0", ink="#fdfbff"),
        rect(36, 80, 18, 40, GREY, rx=8), rect(202, 80, 18, 40, GREY, rx=8),
        line(128, 22, 128, 8, sw=5), circle(128, 10, 7, PINK),
    ]


def ufo():
    beams = poly([(98, 168), (158, 168), (200, 236), (56, 236)], "#fff2a8", stroke=None, cut=True, opacity=0.7)
    return [
        beams,
        ellipse(128, 92, 54, 50, "#c4f0ff"),
        g([circle(128, 96, 22, MINT), circle(120, 92, 4, "#34305a", stroke=None, cut=False),
           circle(136, 92, 4, "#34305a", stroke=None, cut=False),
           stroke_path("M122 104Q128 109 134 104", sw=2.6, cut=False)]),
        stroke_path("M92 66Q104 52 120 52", "#fff", sw=6, cut=False, opacity=0.7),
        ellipse(128, 132, 108, 38, LAVENDER),
        ellipse(128, 122, 70, 16, PURPLE, stroke=None, cut=False, opacity=0.5),
        g([circle(x, 142, 8, c, sw=3, cut=False) for x, c in ((64, GOLD), (100, PINK), (156, PINK), (192, GOLD))]),
        g([circle(128, 150, 8, GOLD, sw=3, cut=False)]),
    ]


def comet():
    return [
        path("M140 96Q90 60 24 40Q60 92 100 132Q62 138 30 164Q92 170 136 160Z", "#ffd7a0"),
        path("M140 104Q100 84 64 78Q92 110 116 130Q96 138 78 150Q110 152 136 148Z", "#fff1c8", stroke=None, cut=False),
        circle(162, 136, 56, GOLD),
        face(164, 138, 1.2, blush="#ffab8a"),
        shine(162, 136, 46, rot=-140),
    ]


def alien():
    return [
        tube("M96 66Q84 38 68 30", MINT, 9), tube("M160 66Q172 38 188 30", MINT, 9),
        circle(68, 28, 10, PINK), circle(188, 28, 10, PINK),
        path("M70 202Q62 226 92 228L164 228Q194 226 186 202Z", MINT),
        path("M40 128Q40 56 128 56Q216 56 216 128Q216 202 128 204Q40 202 40 128Z", MINT),
        ellipse(128, 118, 34, 30, "#fff"), circle(128, 120, 18, "#34305a", stroke=None, cut=False),
        circle(134, 112, 6, "#fff", stroke=None, cut=False),
        stroke_path("M108 170Q128 184 148 170", sw=4, cut=False),
        ellipse(80, 152, 12, 7, "#ffb0c8", stroke=None, cut=False), ellipse(176, 152, 12, 7, "#ffb0c8", stroke=None,
                                                                             cut=False),
        g([circle(x, y, 5, "#6fcdb0", stroke=None, cut=False) for x, y in [(70, 96), (186, 100), (90, 74)]]),
    ]


def satellite():
    def panel(x):
        cells = [line(x + i * 18, 96, x + i * 18, 160, NAVY, sw=3, cut=False) for i in range(1, 4)]
        cells.append(line(x, 128, x + 72, 128, NAVY, sw=3, cut=False))
        return g([rect(x, 96, 72, 64, SKY), g(cells), rect(x, 96, 72, 64, "none", cut=False)])
    return [
        line(92, 128, 164, 128, sw=8),
        panel(20), panel(164),
        rect(92, 92, 72, 72, GREY, rx=14),
        circle(128, 128, 14, GOLD),
        stroke_path("M128 92L128 64", sw=5), path("M104 64Q128 36 152 64Z", WHITE),
        circle(128, 44, 6, PINK),
    ]


def earth():
    land = [
        path("M76 84Q96 70 118 80Q126 100 108 110Q96 130 74 126Q58 110 76 84Z", "#8fd48a", sw=3.5, cut=False),
        path("M150 70Q176 66 194 92Q188 108 170 102Q150 96 150 70Z", "#8fd48a", sw=3.5, cut=False),
        path("M132 146Q160 136 184 150Q186 176 162 190Q138 196 132 174Q124 158 132 146Z", "#8fd48a",
             sw=3.5, cut=False),
    ]
    return [
        circle(128, 128, 96, "#78c4ee"),
        g(land),
        face(100, 156, 1.1, blush="#ff9fc0"),
        stroke_path("M68 66Q96 44 128 40", "#fff", sw=7, cut=False, opacity=0.6),
        g([ellipse(188, 60, 22, 10, WHITE, sw=3.5), ellipse(60, 190, 24, 10, WHITE, sw=3.5)]),
    ]


def telescope():
    return [
        stroke_path("M126 140L86 222M130 140L170 222M128 140L128 226", sw=8),
        g([rect(64, 78, 150, 44, PURPLE, rx=14), rect(178, 70, 34, 60, LAVENDER, rx=10),
           rect(36, 88, 32, 24, GOLD, rx=6), rect(110, 78, 16, 44, GOLD, stroke=None, cut=False)],
          rot=-28, cx=128, cy=112),
        circle(128, 138, 12, GREY),
        g([poly(star_points(200, 40, 18, 7), GOLD, sw=3.5), poly(star_points(230, 84, 10, 4), WHITE, sw=3)]),
    ]


def robot():
    return [
        line(128, 54, 128, 30, sw=6), circle(128, 26, 10, PINK),
        rect(62, 54, 132, 92, GREY, rx=26),
        rect(80, 72, 96, 56, NAVY, rx=18),
        g([circle(106, 96, 10, MINT, stroke=None, cut=False), circle(150, 96, 10, MINT, stroke=None, cut=False),
           stroke_path("M116 114Q128 122 140 114", MINT, sw=4, cut=False)]),
        rect(46, 86, 18, 34, LAVENDER, rx=8), rect(192, 86, 18, 34, LAVENDER, rx=8),
        rect(78, 150, 100, 70, LAVENDER, rx=20),
        rect(104, 166, 48, 32, WHITE, rx=8),
        g([circle(x, 182, 5, c, stroke=None, cut=False) for x, c in ((116, PINK), (128, GOLD), (140, MINT))]),
        rect(40, 160, 40, 18, GREY, rx=9), rect(176, 160, 40, 18, GREY, rx=9),
    ]


STICKERS = [
    ("rocket", 1.8, rocket),
    ("planet", 1.9, planet),
    ("moon", 1.5, moon),
    ("star", 1.3, star),
    ("astronaut", 1.7, astronaut),
    ("ufo", 1.7, ufo),
    ("comet", 1.6, comet),
    ("alien", 1.5, alien),
    ("satellite", 1.9, satellite),
    ("earth", 1.6, earth),
    ("telescope", 1.8, telescope),
    ("robot", 1.6, robot),
]
