"""Stage 3, ocean: sea creatures, shells and a little boat in aqua blues, coral and sand."""

import math

from tools.art.svg import circle, ellipse, face, g, path, poly, rect, ring_points, shine, smooth_d, star_points, stroke_path, tube

THEME = "ocean"
PALETTE = {"paper": "#eef7f8", "accent": "#4aaed6", "ink": "#2e4657", "shadow": "#2e4657"}

AQUA = "#7fd0e6"
BLUE = "#5fb0e0"
NAVY = "#4a78b8"
CORAL = "#ff8c7a"
CORAL_DARK = "#e96b61"
PEACH = "#ffc9a8"
SAND = "#f6dcab"
YELLOW = "#ffd66b"
MINT = "#8fdcc0"
LILAC = "#c3a6ee"
PINK = "#f8a8c4"
WHITE = "#fffdf8"


def fish():
    scales = [stroke_path(f"M{x} {y - 12}Q{x + 10} {y} {x} {y + 12}", "#f29a3c", sw=3, cut=False)
              for x, y in [(120, 112), (140, 132), (120, 152), (160, 112), (160, 152)]]
    return [
        path("M178 128L228 82Q238 78 236 92L226 128L236 164Q238 178 228 174Z", "#ffa654"),
        path("M112 80Q130 44 164 64Q150 72 146 86Z", "#ffa654"),
        path("M110 176Q128 204 150 188Q140 180 138 170Z", "#ffa654"),
        ellipse(122, 128, 88, 60, "#ffc15e"),
        g(scales),
        path("M74 74Q100 128 74 182", "none", stroke="#f29a3c", sw=4, cut=False),
        circle(64, 118, 12, "#fff"), circle(66, 119, 6.5, "#2e4657", stroke=None, cut=False),
        circle(68, 116, 2.2, "#fff", stroke=None, cut=False),
        stroke_path("M40 140Q48 148 56 142", sw=3, cut=False),
        ellipse(72, 146, 8, 5, "#ff9aa0", stroke=None, cut=False, opacity=0.8),
    ]


def whale():
    return [
        path("M156 58Q146 36 130 34M156 58Q162 34 178 30M156 58Q156 40 156 24", "none", stroke="#9fe0f2", sw=7),
        circle(130, 34, 6, "#cdeffa", sw=3), circle(178, 30, 6, "#cdeffa", sw=3), circle(156, 22, 6, "#cdeffa", sw=3),
        path("M26 138Q26 64 120 64Q196 64 206 124Q214 124 220 104Q230 88 236 100Q240 130 222 150Q200 170 180 168"
             "Q150 204 96 204Q26 204 26 138Z", BLUE),
        path("M30 150Q56 196 110 196Q150 196 172 170Q120 178 30 150Z", "#d7f1fb", stroke=None, cut=False),
        path("M96 170Q80 204 110 210Q126 200 118 176Z", NAVY),
        face(80, 128, 1.2, blush="#f7a3b4"),
        shine(110, 128, 60, rot=-115, opacity=0.4),
    ]


def octopus():
    legs = []
    for i, x in enumerate([62, 92, 122, 152, 182]):
        side = -1 if x < 128 else (1 if x > 128 else 0)
        d = f"M{x + 6} 150Q{x - 4 + side * 10} 196 {x + side * 18} 214Q{x + side * 30} 224 {x + side * 22} 206"
        legs.append(tube(d, LILAC, 24))
    suckers = [circle(x, y, 3.5, "#e7d9fb", stroke=None, cut=False) for x, y in
               [(72, 186), (98, 196), (128, 200), (156, 196), (184, 186)]]
    return [
        g(legs), g(suckers),
        path("M44 150Q40 40 128 38Q216 40 212 150Q200 168 128 168Q56 168 44 150Z", LILAC),
        ellipse(88, 70, 12, 8, "#dccaf9", stroke=None, cut=False, extra='transform="rotate(-30 88 70)"'),
        face(128, 116, 1.5, blush="#f79ac4"),
    ]


def starfish():
    pts_ = star_points(128, 134, 106, 46, n=5, rot=-90)
    dots = [circle(128 + r * math.cos(math.radians(a)), 134 + r * math.sin(math.radians(a)), 4,
                   "#ffe1c2", stroke=None, cut=False)
            for a in range(-90, 270, 72) for r in (50, 74)]
    return [poly(pts_, CORAL, sw=5), g(dots), face(128, 136, 1.2, blush="#ffbe9e")]


def shell():
    ribs = [stroke_path(f"M128 206L{128 + 92 * math.cos(math.radians(a))} {150 + 92 * math.sin(math.radians(a))}",
                        "#eba6b2", sw=3.5, cut=False) for a in range(-160, -10, 25)]
    return [
        path("M36 146Q30 60 128 42Q226 60 220 146Q200 200 128 206Q56 200 36 146Z", "#ffd2d8"),
        g(ribs),
        path("M98 200L88 226L168 226L158 200Z", "#ffc0ca"),
        stroke_path("M36 146Q30 60 128 42Q226 60 220 146Q200 200 128 206Q56 200 36 146Z", sw=4.5, cut=False),
        circle(178, 176, 14, WHITE), circle(174, 172, 4, "#fff", stroke=None, cut=False),
    ]


def crab():
    legs = [stroke_path(f"M{128 + dx * 50} {y}L{128 + dx * 92} {y + 14}L{128 + dx * 100} {y + 34}", sw=6)
            for dx in (-1, 1) for y in (150, 170)]
    return [
        g(legs),
        tube("M86 120Q60 104 56 76", CORAL_DARK, 10), tube("M170 120Q196 104 200 76", CORAL_DARK, 10),
        path("M56 80Q24 68 30 40Q40 20 64 26L56 50L78 48Q86 72 56 80Z", CORAL),
        path("M200 80Q232 68 226 40Q216 20 192 26L200 50L178 48Q170 72 200 80Z", CORAL),
        stroke_path("M110 110L104 82", sw=5), stroke_path("M146 110L152 82", sw=5),
        circle(104, 78, 12, "#fff"), circle(152, 78, 12, "#fff"),
        circle(106, 80, 6, "#2e4657", stroke=None, cut=False), circle(150, 80, 6, "#2e4657", stroke=None, cut=False),
        ellipse(128, 150, 70, 48, CORAL),
        stroke_path("M112 156Q128 168 144 156", sw=3.5, cut=False),
        ellipse(94, 156, 10, 6, "#ffb3a8", stroke=None, cut=False), ellipse(162, 156, 10, 6, "#ffb3a8", stroke=None,
                                                                             cut=False),
        shine(128, 150, 54, rot=-120, opacity=0.45),
    ]


def jellyfish():
    tentacles = [stroke_path(f"M{x} 140Q{x - 12} 164 {x} 188Q{x + 12} 210 {x} 232", "#f08bb6", sw=7)
                 for x in (78, 106, 134, 162)]
    return [
        g(tentacles),
        path("M48 140Q44 46 128 42Q212 46 208 140Q192 152 176 140Q160 152 144 140Q128 152 112 140Q96 152 80 140Q64 152 48 140Z",
             PINK),
        path("M70 110Q70 70 110 60", "none", stroke="#fff", sw=7, cut=False, opacity=0.6),
        face(128, 104, 1.3, blush="#f57aa8"),
    ]


def seahorse():
    body = smooth_d([(146, 40), (172, 56), (174, 90), (188, 124), (184, 164), (162, 190), (134, 196), (112, 174),
                     (108, 142), (122, 112), (120, 94), (122, 58)])
    belly = [stroke_path(f"M{x0} {y0}Q{x0 + 14} {y0 + 4} {x0 + 22} {y0 + 2}", "#f0a048", sw=3.5, cut=False)
             for x0, y0 in [(116, 128), (112, 148), (116, 168)]]
    return [
        path("M182 118Q222 120 222 154Q206 160 184 150Z", MINT),
        g([poly([(x, y), (x + 10, y - 16), (x + 16, y + 2)], YELLOW, sw=3) for x, y in [(136, 44), (156, 44)]]),
        tube("M124 84L90 90", "#ffc66b", 22),
        tube("M148 192Q150 230 118 226Q94 220 98 202Q104 188 120 196", "#ffc66b", 18),
        path(body, "#ffc66b"),
        g(belly),
        circle(146, 72, 9, "#fff"), circle(144, 73, 5, "#2e4657", stroke=None, cut=False),
        circle(146, 70, 1.8, "#fff", stroke=None, cut=False),
        ellipse(150, 92, 8, 5, "#ff9aa0", stroke=None, cut=False, opacity=0.8),
        circle(164, 150, 5, "#ffe0a8", stroke=None, cut=False), circle(160, 116, 4, "#ffe0a8", stroke=None, cut=False),
    ]


def turtle():
    plates = [poly(ring_points(128, 120, 20, 18, 6, rot=30), "#a6d67c", sw=3.5, cut=False)]
    plates += [poly(ring_points(128 + 42 * math.cos(math.radians(a)), 120 + 36 * math.sin(math.radians(a)),
                                16, 14, 6, rot=30), "#a6d67c", sw=3.5, cut=False) for a in range(-150, 210, 60)]
    return [
        ellipse(56, 172, 26, 16, MINT, extra='transform="rotate(30 56 172)"'),
        ellipse(200, 172, 26, 16, MINT, extra='transform="rotate(-30 200 172)"'),
        ellipse(64, 84, 26, 16, MINT, extra='transform="rotate(-30 64 84)"'),
        ellipse(192, 84, 26, 16, MINT, extra='transform="rotate(30 192 84)"'),
        circle(128, 206, 28, MINT),
        ellipse(128, 120, 84, 72, "#7cc260"),
        g(plates),
        face(128, 210, 0.85),
    ]


def anchor():
    return [
        stroke_path("M128 70L128 206", sw=26), stroke_path("M128 70L128 206", NAVY, sw=17, cut=False),
        stroke_path("M96 92L160 92", sw=24), stroke_path("M96 92L160 92", NAVY, sw=15, cut=False),
        circle(128, 50, 24, "none", sw=22), circle(128, 50, 24, "none", stroke=NAVY, sw=13, cut=False),
        stroke_path("M48 150Q56 214 128 214Q200 214 208 150", sw=26),
        stroke_path("M48 150Q56 214 128 214Q200 214 208 150", NAVY, sw=17, cut=False),
        poly([(32, 160), (48, 132), (66, 160)], NAVY, sw=5), poly([(190, 160), (208, 132), (224, 160)], NAVY, sw=5),
    ]


def boat():
    return [
        stroke_path("M126 40L126 160", sw=7),
        path("M134 44Q200 90 204 150L134 150Z", WHITE),
        path("M118 64Q70 110 64 150L118 150Z", "#ffd2c4"),
        poly([(130, 38), (164, 48), (130, 58)], CORAL, sw=3.5),
        path("M30 158L226 158Q214 212 180 214L76 214Q42 212 30 158Z", CORAL),
        rect(40, 168, 176, 12, WHITE, stroke=None, cut=False),
        g([circle(x, 196, 7, "#fff3d8", sw=3, cut=False) for x in (92, 128, 164)]),
        stroke_path("M18 222Q40 210 62 222Q84 234 106 222Q128 210 150 222Q172 234 194 222Q216 210 238 222",
                    AQUA, sw=8),
    ]


def coral():
    branches = [
        "M128 220L128 150Q126 110 100 90Q86 80 84 56",
        "M128 160Q150 132 168 120Q184 110 184 80",
        "M100 90Q80 100 62 92Q46 84 46 64",
        "M168 120Q196 128 210 112",
        "M128 150Q116 130 120 100Q124 70 120 44",
    ]
    tips = [(84, 54), (184, 78), (46, 62), (210, 110), (120, 42)]
    return [
        g([tube(b, CORAL, 22) for b in branches]),
        g([circle(x, y, 13, "#ff9f8e") for x, y in tips]),
        g([circle(x, y, 4, "#ffd0c4", stroke=None, cut=False) for x, y in
           [(118, 160), (110, 110), (160, 130), (70, 96), (176, 100), (124, 80)]]),
        path("M70 210Q80 186 128 190Q176 186 186 210Q186 224 170 224L86 224Q70 224 70 210Z", SAND),
        g([circle(x, y, 3, "#e8c28a", stroke=None, cut=False) for x, y in [(96, 208), (128, 214), (160, 206)]]),
    ]


STICKERS = [
    ("fish", 1.5, fish),
    ("whale", 1.9, whale),
    ("octopus", 1.6, octopus),
    ("starfish", 1.3, starfish),
    ("shell", 1.3, shell),
    ("crab", 1.5, crab),
    ("jellyfish", 1.4, jellyfish),
    ("seahorse", 1.4, seahorse),
    ("turtle", 1.7, turtle),
    ("anchor", 1.5, anchor),
    ("boat", 1.8, boat),
    ("coral", 1.5, coral),
]
