"""Stage 1, picnic: fruit, a basket and sunny-day things in red gingham and leafy greens."""

from tools.art.svg import circle, ellipse, face, g, line, path, poly, rect, shine, star_points, stroke_path, tube

THEME = "picnic"
PALETTE = {"paper": "#fff4dc", "accent": "#e8675b", "ink": "#5b3a2e", "shadow": "#5b3a2e"}

RED = "#ef6f61"
RED_DARK = "#d2544a"
GREEN = "#8cc47a"
GREEN_DARK = "#5f9b58"
YELLOW = "#ffd45e"
CREAM = "#fff3d6"
TAN = "#e7a866"
BROWN = "#b9774a"
PINK = "#f7a3a8"
WHITE = "#fffdf7"


def leaf(cx, cy, length, width, rot, fill=GREEN):
    d = (f"M{cx} {cy}Q{cx + length * 0.5} {cy - width} {cx + length} {cy}"
         f"Q{cx + length * 0.5} {cy + width} {cx} {cy}Z")
    return g([path(d, fill), stroke_path(f"M{cx + 6} {cy}L{cx + length - 8} {cy}", GREEN_DARK, sw=2.5, cut=False)],
             rot=rot, cx=cx, cy=cy)


def apple():
    body = path("M128 84C100 62 44 72 46 132C48 194 98 224 128 204C158 224 208 194 210 132C212 72 156 62 128 84Z", RED)
    return [
        tube("M128 86Q126 62 138 44", BROWN, 9),
        leaf(136, 62, 52, 16, -28),
        body,
        path("M128 84C100 62 44 72 46 132C47 160 58 182 74 196C62 176 58 150 66 124C74 98 100 86 128 84Z",
             RED_DARK, stroke=None, cut=False, opacity=0.35),
        shine(108, 138, 52, rot=-140),
        face(128, 150, 1.2),
    ]


def sandwich():
    crust = "M40 196Q28 196 34 184L116 44Q128 26 140 44L222 184Q228 196 216 196Z"
    return [
        path(crust, TAN),
        path("M58 184L124 66Q128 58 132 66L198 184Z", "#fff1d2", stroke=None, cut=False),
        path("M64 168L192 168L184 154Q160 146 150 154Q128 144 106 154Q92 146 72 154Z", GREEN, sw=3, cut=False),
        rect(66, 168, 124, 10, "#f2a0a6", stroke=None, cut=False),
        poly([(88, 134), (168, 134), (176, 148), (80, 148)], YELLOW, sw=3, cut=False),
        poly([(112, 150), (124, 150), (118, 162)], YELLOW, stroke=None, cut=False),
        path(crust, "none", cut=False),
        face(128, 108, 0.9),
    ]


def basket():
    weave = []
    for y in (136, 158, 180):
        weave.append(stroke_path(f"M{52 + (y - 116) * 0.18} {y}L{204 - (y - 116) * 0.18} {y}", BROWN, sw=3, cut=False))
    for x in range(70, 200, 20):
        weave.append(stroke_path(f"M{x} 120L{128 + (x - 128) * 0.86} 206", BROWN, sw=2.5, cut=False, opacity=0.6))
    checks = []
    for i in range(7):
        checks.append(rect(48 + i * 23, 100, 12, 22, RED, stroke=None, cut=False, opacity=0.85))
    return [
        tube("M66 118Q66 36 128 36Q190 36 190 118", "#d79a5c", 14),
        path("M40 118L216 118L200 200Q198 214 184 214L72 214Q58 214 56 200Z", "#e0a665"),
        g(weave),
        path("M38 108Q60 86 92 100Q128 84 164 100Q196 86 218 108L214 124L42 124Z", WHITE),
        g(checks),
        stroke_path("M38 108Q60 86 92 100Q128 84 164 100Q196 86 218 108L214 124L42 124Z", sw=4.5, cut=False),
        rect(32, 112, 192, 18, "#c98650", rx=9),
    ]


def watermelon():
    rind = path("M28 104A100 100 0 0 0 228 104Z", GREEN)
    white = path("M42 104A86 86 0 0 0 214 104Z", "#eaf5c8", stroke=None, cut=False)
    flesh = path("M50 104A78 78 0 0 0 206 104Z", "#f7707a", stroke=None, cut=False)
    seeds = [ellipse(x, y, 4, 6.5, "#4b3630", stroke=None, cut=False, extra=f'transform="rotate({r} {x} {y})"')
             for x, y, r in [(88, 126, 20), (128, 140, 0), (168, 126, -20), (108, 160, 10), (148, 160, -10)]]
    return [rind, white, flesh, g(seeds),
            stroke_path("M28 104A100 100 0 0 0 228 104Z", sw=4.5, cut=False),
            face(128, 122, 0.9, blush="#ffb0b0")]


def lemonade():
    ice = [rect(x, y, 30, 28, "#fffbe6", rx=6, stroke="#e8cf6a", sw=2.5, cut=False, opacity=0.9)
           for x, y in [(80, 96), (118, 110), (148, 94)]]
    stripes = [stroke_path(f"M{150 + i * 6} {60 - i * 12}L{154 + i * 6} {52 - i * 12}", RED, sw=5, cut=False)
               for i in range(3)]
    return [
        tube("M150 150L176 34", WHITE, 12),
        g(stripes),
        path("M62 68L194 68L182 210Q180 224 166 224L90 224Q76 224 74 210Z", "#fff3b8"),
        path("M67 92L189 92L181 208Q179 218 168 218L88 218Q77 218 75 208Z", "#fde27a", stroke=None, cut=False),
        g(ice),
        stroke_path("M62 68L194 68L182 210Q180 224 166 224L90 224Q76 224 74 210Z", sw=4.5, cut=False),
        stroke_path("M86 110L92 196", "#fff", sw=7, cut=False, opacity=0.6),
        circle(68, 72, 30, YELLOW),
        circle(68, 72, 21, "#fff1a8", stroke="#f2c43e", sw=2.5, cut=False),
        g([line(68, 72, 68 + 19 * c, 72 + 19 * s, "#f2c43e", sw=2.5, cut=False)
           for c, s in [(1, 0), (-1, 0), (0, 1), (0, -1), (0.7, 0.7), (-0.7, 0.7), (0.7, -0.7), (-0.7, -0.7)]]),
    ]


def cheese():
    holes = [ellipse(x, y, rx, ry, "#f0b83c", stroke=None, cut=False)
             for x, y, rx, ry in [(80, 150, 12, 10), (130, 176, 15, 12), (176, 146, 10, 9), (110, 128, 7, 6),
                                  (196, 186, 8, 7)]]
    return [
        poly([(34, 118), (196, 52), (222, 118)], "#ffe89a"),
        path("M34 118L222 118L222 206Q222 214 214 214L42 214Q34 214 34 206Z", "#ffd45e"),
        g(holes),
        ellipse(158, 92, 9, 5, "#f0c94a", stroke=None, cut=False),
    ]


def strawberry():
    body = path("M128 222C84 206 40 150 48 104C54 74 90 70 128 80C166 70 202 74 208 104C216 150 172 206 128 222Z", RED)
    seeds = [ellipse(x, y, 2.6, 4, "#ffe38a", stroke=None, cut=False)
             for x, y in [(84, 110), (112, 104), (144, 104), (172, 110), (96, 136), (128, 132), (160, 136),
                          (110, 162), (146, 162), (128, 188), (74, 132), (182, 132)]]
    top = poly(star_points(128, 78, 46, 18, n=6, rot=-90), GREEN)
    return [body, g(seeds), top, tube("M128 70Q126 50 136 38", GREEN_DARK, 8), shine(104, 126, 40, rot=-150)]


def ant():
    legs = []
    for dx, y in [(-1, 128), (1, 128)]:
        legs.append(stroke_path(f"M{128 + dx * 10} {y - 6}L{128 + dx * 56} {y - 34}L{128 + dx * 70} {y - 14}", sw=5))
        legs.append(stroke_path(f"M{128 + dx * 12} {y + 4}L{128 + dx * 64} {y + 8}L{128 + dx * 76} {y + 30}", sw=5))
        legs.append(stroke_path(f"M{128 + dx * 10} {y + 14}L{128 + dx * 46} {y + 46}L{128 + dx * 50} {y + 70}", sw=5))
    return [
        g(legs),
        stroke_path("M114 56Q100 30 82 30", sw=5), stroke_path("M142 56Q156 30 174 30", sw=5),
        circle(82, 30, 7, RED_DARK), circle(174, 30, 7, RED_DARK),
        ellipse(128, 184, 40, 46, "#b85a48"),
        ellipse(128, 128, 24, 24, "#c8684f"),
        circle(128, 80, 38, "#d4745a"),
        face(128, 84, 1.0, blush="#ffb0a0"),
        shine(128, 184, 30, rot=-130),
    ]


def grapes():
    berries = [(96, 96), (128, 92), (160, 96), (80, 126), (112, 124), (144, 124), (176, 126),
               (96, 154), (128, 154), (160, 154), (112, 182), (144, 182), (128, 208)]
    parts = [tube("M128 90Q126 60 112 42", BROWN, 9), leaf(128, 62, 64, 20, -18)]
    for x, y in berries:
        parts.append(circle(x, y, 19, "#a77fd1"))
        parts.append(circle(x - 6, y - 6, 4.5, "#e4d3f7", stroke=None, cut=False))
    return parts


def banana():
    return [
        path("M46 74Q40 170 124 206Q190 230 222 182Q176 196 132 170Q84 140 76 72Z", YELLOW),
        path("M76 72Q84 140 132 170Q176 196 222 182Q206 200 180 204Q130 200 100 160Q80 128 76 72Z",
             "#f2bd3c", stroke=None, cut=False),
        stroke_path("M46 74Q40 170 124 206Q190 230 222 182Q176 196 132 170Q84 140 76 72Z", sw=4.5, cut=False),
        rect(48, 52, 26, 26, "#8d6a3a", rx=6, extra='transform="rotate(-8 61 65)"'),
        circle(222, 182, 6, "#6b4a2a"),
        face(92, 150, 0.85),
    ]


def sun():
    rays = [poly([(128 + 104 * c1, 128 + 104 * s1), (128 + 66 * c0, 128 + 66 * s0), (128 + 66 * c2, 128 + 66 * s2)],
                 "#ffb347")
            for c0, s0, c1, s1, c2, s2 in _rays(10)]
    return [g(rays), circle(128, 128, 70, YELLOW), circle(128, 128, 56, "#ffe27c", stroke=None, cut=False),
            face(128, 132, 1.5)]


def _rays(n):
    import math
    out = []
    for i in range(n):
        a = math.radians(i * 360 / n - 90)
        h = math.radians(360 / n * 0.3)
        out.append((math.cos(a - h), math.sin(a - h), math.cos(a), math.sin(a), math.cos(a + h), math.sin(a + h)))
    return out


def kite():
    top, left, bottom, right = (112, 28), (40, 108), (112, 204), (186, 96)
    centre = (112, 102)
    return [
        stroke_path("M112 204Q120 228 150 218Q178 208 190 226Q202 240 222 226", sw=3.5),
        poly([top, right, centre], "#7ec8e3"), poly([right, bottom, centre], YELLOW),
        poly([bottom, left, centre], RED), poly([left, top, centre], GREEN),
        poly([top, right, bottom, left], "none", sw=5, cut=False),
        line(112, 28, 112, 204, sw=3.5, cut=False), line(40, 108, 186, 96, sw=3.5, cut=False),
        g([poly([(-11, -9), (0, 0), (-11, 9)], PINK, sw=3), poly([(11, -9), (0, 0), (11, 9)], PINK, sw=3)],
          tx=150, ty=218),
        g([poly([(-11, -9), (0, 0), (-11, 9)], "#7ec8e3", sw=3), poly([(11, -9), (0, 0), (11, 9)], "#7ec8e3", sw=3)],
          tx=196, ty=232),
    ]


STICKERS = [
    ("apple", 1.3, apple),
    ("sandwich", 1.6, sandwich),
    ("basket", 2.0, basket),
    ("watermelon", 1.6, watermelon),
    ("lemonade", 1.5, lemonade),
    ("cheese", 1.4, cheese),
    ("strawberry", 1.2, strawberry),
    ("ant", 1.2, ant),
    ("grapes", 1.4, grapes),
    ("banana", 1.5, banana),
    ("sun", 1.7, sun),
    ("kite", 1.8, kite),
]
