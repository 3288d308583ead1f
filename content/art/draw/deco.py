"""Per-stage printed decorations laid over the diary page: washi tape, corner doodles, borders.

Each decoration is drawn together with the axis-aligned rectangle that bounds it; the rectangles
become the page's "Border" colliders, so a sticker can never rest on a printed decoration. All of
them stay outside the central clear area (CLEAR, in page pixels), which the levels use.
"""

import math

from tools.art import svg
from tools.art.svg import circle, ellipse, g, line, path, poly, rect, star_points, stroke_path

PAGE_W, PAGE_H, PPU = 700, 1000, 100
CLEAR = (80, 130, 620, 870)  # x0, y0, x1, y1: 5.4 x 7.4 units kept free of decorations


class Item:
    def __init__(self, body, box):
        self.body = body
        self.box = box


def tape(cx, cy, w, h, angle, fill_id, opacity=0.92):
    """A strip of washi tape with torn ends, filled with a pattern from the stage's defs."""
    teeth = 6
    pts = [(-w / 2, -h / 2), (w / 2, -h / 2)]
    for i in range(1, teeth):
        pts.append((w / 2 + (4 if i % 2 else -2), -h / 2 + h * i / teeth))
    pts += [(w / 2, h / 2), (-w / 2, h / 2)]
    for i in range(teeth - 1, 0, -1):
        pts.append((-w / 2 + (-4 if i % 2 else 2), -h / 2 + h * i / teeth))
    a = math.radians(angle)
    world = [(cx + x * math.cos(a) - y * math.sin(a), cy + x * math.sin(a) + y * math.cos(a)) for x, y in pts]
    d = "M" + "L".join(f"{svg.num(x)},{svg.num(y)}" for x, y in world) + "Z"
    body = f'<path d="{d}" fill="url(#{fill_id})" opacity="{opacity}"/>'
    xs, ys = [p[0] for p in world], [p[1] for p in world]
    return Item(body, (min(xs), min(ys), max(xs), max(ys)))


def doodle(shapes, box):
    return Item("".join(s.art() for s in shapes), box)


def stripes(pid, base, stripe, width=8, angle=45):
    return (f'<pattern id="{pid}" width="{width * 2}" height="{width * 2}" patternUnits="userSpaceOnUse" '
            f'patternTransform="rotate({angle})"><rect width="{width * 2}" height="{width * 2}" fill="{base}"/>'
            f'<rect width="{width}" height="{width * 2}" fill="{stripe}"/></pattern>')


def dots(pid, base, dot, step=14, r=3):
    return (f'<pattern id="{pid}" width="{step}" height="{step}" patternUnits="userSpaceOnUse">'
            f'<rect width="{step}" height="{step}" fill="{base}"/><circle cx="{step / 2}" cy="{step / 2}" r="{r}" '
            f'fill="{dot}"/></pattern>')


def gingham(pid, base, colour, step=12):
    return (f'<pattern id="{pid}" width="{step * 2}" height="{step * 2}" patternUnits="userSpaceOnUse">'
            f'<rect width="{step * 2}" height="{step * 2}" fill="{base}"/>'
            f'<rect width="{step}" height="{step * 2}" fill="{colour}" opacity="0.5"/>'
            f'<rect width="{step * 2}" height="{step}" fill="{colour}" opacity="0.5"/></pattern>')


def star(cx, cy, r, fill, ink, sw=3):
    return poly(star_points(cx, cy, r, r * 0.48), fill, stroke=ink, sw=sw)


def flower(cx, cy, r, petal, ink, centre="#ffd25e"):
    petals = [circle(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a)), r * 0.72, petal,
                     stroke=ink, sw=2.5) for a in range(0, 360, 72)]
    return g(petals + [circle(cx, cy, r * 0.55, centre, stroke=ink, sw=2.5)])


def heart_d(cx, cy, s):
    return (f"M{svg.num(cx)} {svg.num(cy + 26 * s)}C{svg.num(cx - 40 * s)} {svg.num(cy)} {svg.num(cx - 34 * s)} "
            f"{svg.num(cy - 30 * s)} {svg.num(cx)} {svg.num(cy - 16 * s)}C{svg.num(cx + 34 * s)} {svg.num(cy - 30 * s)} "
            f"{svg.num(cx + 40 * s)} {svg.num(cy)} {svg.num(cx)} {svg.num(cy + 26 * s)}Z")


def box_of(cx, cy, rx, ry=None):
    ry = rx if ry is None else ry
    return (cx - rx, cy - ry, cx + rx, cy + ry)


# ---- the nine stages ------------------------------------------------------------------------


def stage1(ink):
    defs = gingham("t1", "#fde6e0", "#ea6a5e") + dots("t1b", "#fff1b8", "#f2b63c", 12, 2.5)
    items = [tape(150, 44, 210, 46, -9, "t1"), tape(560, 48, 200, 46, 8, "t1b")]
    cherries = [stroke_path("M92 944Q104 908 126 900M118 948Q116 920 126 900", "#6c9a4f", sw=4),
                path("M126 900Q150 892 154 910Q136 916 126 900Z", "#8cc47a", stroke=ink, sw=2.5),
                circle(92, 950, 15, "#ef6f61", stroke=ink, sw=3), circle(120, 954, 15, "#ef6f61", stroke=ink, sw=3),
                circle(87, 945, 4, "#fffdf6", stroke=None)]
    items.append(doodle(cherries, (72, 886, 158, 972)))
    lemon = [circle(194, 948, 26, "#ffd45e", stroke=ink, sw=3), circle(194, 948, 18, "#fff1a8", stroke="#f2c43e", sw=2)]
    lemon += [line(194, 948, 194 + 17 * math.cos(math.radians(a)), 948 + 17 * math.sin(math.radians(a)),
                   "#f2c43e", sw=2) for a in range(0, 360, 45)]
    items.append(doodle(lemon, box_of(194, 948, 28)))
    trail = []
    for i, x in enumerate(range(470, 680, 42)):
        y = 950 - 10 * math.sin(i)
        trail += [ellipse(x - 8, y, 6, 5, "#b85a48", stroke=None), ellipse(x + 2, y, 5, 4, "#b85a48", stroke=None),
                  ellipse(x + 12, y, 7, 6, "#b85a48", stroke=None),
                  stroke_path(f"M{x - 4} {y}L{x - 8} {y + 10}M{x + 2} {y}L{x + 4} {y + 10}M{x + 8} {y}L{x + 12} {y - 10}",
                              "#b85a48", sw=2)]
    items.append(doodle(trail, (450, 926, 692, 972)))
    items.append(doodle([flower(660, 300, 14, "#fde6e0", ink)], box_of(660, 300, 26)))
    items.append(doodle([flower(662, 620, 12, "#fff1b8", ink)], box_of(662, 620, 23)))
    return defs, items


def stage2(ink):
    defs = stripes("t2", "#d8efc4", "#b4dc96", 7) + dots("t2b", "#fde2ea", "#f5a0b8", 13, 3)
    items = [tape(350, 40, 240, 44, -3, "t2"), tape(657, 170, 120, 34, 82, "t2b")]
    vine = [stroke_path("M60 990Q120 940 180 960Q240 980 300 930", "#5e9f4c", sw=4)]
    for x, y, a in [(100, 962, -30), (150, 950, 20), (210, 966, -20), (262, 954, 30)]:
        vine.append(g([path(f"M{x} {y}Q{x + 14} {y - 14} {x + 30} {y}Q{x + 14} {y + 10} {x} {y}Z", "#a8d982",
                            stroke=ink, sw=2.5)], rot=a, cx=x, cy=y))
    vine += [flower(300, 928, 14, "#f5a0b8", ink), flower(180, 940, 10, "#fff4dc", ink)]
    items.append(doodle(vine, (56, 900, 330, 992)))
    bfly = [path("M660 60Q630 30 620 52Q616 74 660 66Z", "#c5a3e6", stroke=ink, sw=2.5),
            path("M660 60Q690 30 700 52Q704 74 660 66Z", "#c5a3e6", stroke=ink, sw=2.5),
            path("M660 66Q636 76 640 92Q650 98 660 72Z", "#f5a0b8", stroke=ink, sw=2.5),
            path("M660 66Q684 76 680 92Q670 98 660 72Z", "#f5a0b8", stroke=ink, sw=2.5),
            rect(656, 48, 8, 42, "#7a5a8f", rx=4, stroke=ink, sw=2)]
    items.append(doodle([g(bfly, tx=-24, ty=6)], (590, 34, 684, 106)))
    bug = [circle(640, 930, 20, "#ee6a5e", stroke=ink, sw=3), circle(640, 906, 10, "#3b3030", stroke=None),
           line(640, 912, 640, 950, "#3b3030", sw=2.5), circle(632, 924, 4, "#3b3030", stroke=None),
           circle(648, 924, 4, "#3b3030", stroke=None), circle(633, 940, 3.5, "#3b3030", stroke=None),
           circle(647, 940, 3.5, "#3b3030", stroke=None)]
    items.append(doodle(bug, (616, 893, 664, 954)))
    items.append(doodle([flower(664, 520, 14, "#ffd85c", ink, centre="#9a6034")], (636, 492, 692, 548)))
    return defs, items


def stage3(ink):
    defs = stripes("t3", "#d4eef8", "#9fd8ef", 6, 0)
    items = [tape(140, 46, 200, 44, -10, "t3")]
    wave = "M56 940" + "".join(f"Q{x + 26} {918} {x + 52} {940}T{x + 104} {940}" for x in range(56, 690, 104))
    wave_fill = wave + "L692 990L56 990Z"
    band = [path(wave_fill, "#bfe6f4", stroke=None),
            stroke_path(wave, "#5fb0e0", sw=4),
            stroke_path("M56 966" + "".join(f"Q{x + 26} {950} {x + 52} {966}T{x + 104} {966}"
                                            for x in range(56, 690, 104)), "#8fd0ea", sw=3)]
    band += [path(f"M{x} 978L{x + 10} 960L{x + 20} 978Z", "#ff9aa0", stroke=ink, sw=2.5) for x in (150, 430)]
    items.append(Item(f'<clipPath id="c3"><rect x="56" y="900" width="636" height="90"/></clipPath>'
                      f'<g clip-path="url(#c3)">{"".join(s.art() for s in band)}</g>', (56, 914, 692, 990)))
    bubbles = [circle(x, y, r, "#e8f7ff", stroke="#5fb0e0", sw=2.5) for x, y, r in
               [(620, 40, 14), (650, 70, 9), (630, 96, 6), (672, 36, 7)]]
    items.append(doodle(bubbles, (604, 24, 682, 104)))
    fish = [path("M640 430Q664 408 684 430Q664 452 640 430Z", "#ffc15e", stroke=ink, sw=2.5),
            poly([(640, 430), (628, 418), (628, 442)], "#ffa654", stroke=ink, sw=2.5),
            circle(672, 428, 2.5, ink, stroke=None)]
    items.append(doodle(fish, (624, 412, 688, 448)))
    fish2 = [path("M684 640Q660 618 640 640Q660 662 684 640Z", "#ff8c7a", stroke=ink, sw=2.5),
             poly([(684, 640), (696, 628), (696, 652)], "#ff8c7a", stroke=ink, sw=2.5),
             circle(652, 638, 2.5, ink, stroke=None)]
    items.append(doodle(fish2, (636, 622, 699, 658)))
    return defs, items


def stage4(ink):
    defs = (f'<pattern id="t4" width="30" height="30" patternUnits="userSpaceOnUse"><rect width="30" height="30" '
            f'fill="#4d5a9e"/><path d="{star_d(8, 9, 4)}" fill="#ffd05a"/><circle cx="22" cy="22" r="1.6" '
            f'fill="#fdfbff"/></pattern>')
    items = [tape(560, 44, 220, 46, 9, "t4")]
    planet = [circle(130, 62, 30, "#b9a8f0", stroke=ink, sw=3),
              ellipse(130, 62, 52, 12, "none", stroke="#ffd05a", sw=5, extra='transform="rotate(-18 130 62)"'),
              circle(122, 54, 5, "#dccaf9", stroke=None)]
    items.append(doodle(planet, (74, 24, 186, 100)))
    for x, y, r, c in [(652, 220, 14, "#ffd05a"), (668, 330, 9, "#fdfbff"), (648, 470, 12, "#ffd05a"),
                       (670, 600, 8, "#fdfbff"), (650, 720, 13, "#ffd05a")]:
        items.append(doodle([star(x, y, r, c, ink, 2.5)], box_of(x, y, r + 3)))
    moon = [path("M150 900Q110 906 110 944Q112 980 152 984Q128 964 130 942Q132 916 150 900Z", "#ffd05a",
                 stroke=ink, sw=3)]
    items.append(doodle(moon, (104, 894, 158, 990)))
    rocket = [g([path("M0 -40Q20 -20 16 20L-16 20Q-20 -20 0 -40Z", "#fdfbff", stroke=ink, sw=3),
                 circle(0, -8, 7, "#8fd0f2", stroke=ink, sw=2.5),
                 path("M-16 8L-28 28L-14 22Z", "#ff9fc0", stroke=ink, sw=2.5),
                 path("M16 8L28 28L14 22Z", "#ff9fc0", stroke=ink, sw=2.5),
                 path("M-8 22Q0 42 8 22Z", "#ff9d5c", stroke=ink, sw=2.5)], tx=620, ty=936, rot=30)]
    items.append(doodle(rocket, (576, 892, 666, 984)))
    items.append(doodle([star(230, 950, 10, "#fdfbff", ink, 2.5), star(300, 934, 6, "#ffd05a", ink, 2),
                         star(380, 960, 8, "#fdfbff", ink, 2.5)], (216, 924, 392, 974)))
    return defs, items


def star_d(cx, cy, r):
    pts_ = star_points(cx, cy, r, r * 0.48)
    return "M" + "L".join(f"{svg.num(x)},{svg.num(y)}" for x, y in pts_) + "Z"


def paw(cx, cy, s, fill, rot=0):
    return g([ellipse(cx, cy + 6 * s, 10 * s, 9 * s, fill, stroke=None),
              ellipse(cx - 11 * s, cy - 6 * s, 4.5 * s, 5.5 * s, fill, stroke=None),
              ellipse(cx - 4 * s, cy - 12 * s, 4.5 * s, 5.5 * s, fill, stroke=None),
              ellipse(cx + 4 * s, cy - 12 * s, 4.5 * s, 5.5 * s, fill, stroke=None),
              ellipse(cx + 11 * s, cy - 6 * s, 4.5 * s, 5.5 * s, fill, stroke=None)], rot=rot, cx=cx, cy=cy)


def stage5(ink):
    bone = ("M6 15Q0 9 5 5Q10 2 13 8L27 8Q30 2 35 5Q40 9 34 15Q40 21 35 25Q30 28 27 22L13 22Q10 28 5 25"
            "Q0 21 6 15Z")
    defs = (f'<pattern id="t5" width="44" height="30" patternUnits="userSpaceOnUse"><rect width="44" height="30" '
            f'fill="#cfe6f7"/><path d="{bone}" fill="#fff1dc" stroke="#a8714a" stroke-width="1.2" '
            f'transform="translate(2 0)"/></pattern>') + stripes("t5b", "#fde1d4", "#f7c0a8", 7, -45)
    items = [tape(140, 44, 200, 46, -8, "t5"), tape(570, 42, 190, 44, 7, "t5b")]
    trail = [paw(90 + i * 72, 950 + (12 if i % 2 else -6), 1.1, "#d9a06a", rot=80) for i in range(8)]
    items.append(doodle(trail, (64, 914, 630, 982)))
    cat = [poly([(640, 506), (646, 480), (660, 496)], "#ffb36b", stroke=ink, sw=2.5),
           poly([(684, 506), (678, 480), (664, 496)], "#ffb36b", stroke=ink, sw=2.5),
           ellipse(662, 514, 26, 22, "#ffb36b", stroke=ink, sw=2.5),
           circle(653, 512, 2.8, ink, stroke=None), circle(671, 512, 2.8, ink, stroke=None),
           stroke_path("M658 522Q662 526 666 522", ink, sw=2)]
    items.append(doodle(cat, (634, 476, 690, 538)))
    yarn = [circle(662, 760, 20, "#f7a6b4", stroke=ink, sw=2.5),
            stroke_path("M646 752Q662 742 678 754M644 766Q662 756 680 768M652 776Q664 764 676 778", "#e77d9a", sw=2),
            stroke_path("M680 772Q690 800 668 806", ink, sw=2)]
    items.append(doodle(yarn, (638, 736, 692, 810)))
    return defs, items


def stage6(ink):
    defs = stripes("t6", "#fde2ea", "#f8a9c2", 7, 45) + stripes("t6b", "#e0f5ec", "#a6e3cf", 7, -45)
    items = [tape(130, 46, 190, 46, -12, "t6"), tape(580, 44, 180, 46, 10, "t6b")]
    colours = ["#f8a9c2", "#ffd774", "#8fd0f2", "#a6e3cf", "#c8b0ee"]
    sprinkle = []
    for i in range(26):
        x = 90 + (i * 97) % 500
        y = 912 + (i * 37) % 64
        a = (i * 53) % 180
        dx, dy = 7 * math.cos(math.radians(a)), 7 * math.sin(math.radians(a))
        sprinkle.append(line(x - dx, y - dy, x + dx, y + dy, colours[i % 5], sw=5))
    items.append(doodle(sprinkle, (76, 900, 604, 988)))
    cup = [path("M620 934L676 934L668 976L628 976Z", "#9fd3f0", stroke=ink, sw=2.5),
           path("M614 936Q612 906 648 902Q684 906 682 936Z", "#f8a9c2", stroke=ink, sw=2.5),
           circle(648, 896, 7, "#ee6b6b", stroke=ink, sw=2.5)]
    items.append(doodle(cup, (610, 886, 686, 980)))
    items.append(doodle([g([circle(662, 360, 18, "#f0bc72", stroke=ink, sw=2.5)] +
                           [circle(662 + dx, 360 + dy, 3, "#8a5a3c", stroke=None)
                            for dx, dy in [(-6, -6), (6, -2), (-2, 8), (8, 8)]])], (642, 340, 682, 380)))
    items.append(doodle([path(heart_d(662, 620, 0.6), "#f8a9c2", stroke=ink, sw=2.5)], (636, 600, 688, 638)))
    return defs, items


def stage7(ink):
    keys = "".join(f'<rect x="{24 * k + 23}" width="1.5" height="46" fill="#44304a"/>' for k in range(7))
    keys += "".join(f'<rect x="{24 * k + 16}" width="15" height="27" rx="2" fill="#44304a"/>' for k in (0, 1, 3, 4, 5))
    defs = ('<pattern id="t7" x="80" y="927" width="168" height="46" patternUnits="userSpaceOnUse">'
            f'<rect width="168" height="46" fill="#fff6ea"/>{keys}</pattern>')
    staff = [stroke_path(f"M120 {y}L680 {y}", "#d65c93", sw=2) for y in (40, 54, 68, 82, 96)]
    notes = []
    for i, (x, y) in enumerate([(200, 82), (270, 68), (340, 89), (410, 61), (480, 75), (550, 54), (620, 68)]):
        notes.append(ellipse(x, y, 9, 7, "#44304a", stroke=None, extra=f'transform="rotate(-20 {x} {y})"'))
        notes.append(line(x + 8, y - 2, x + 8, y - 34, "#44304a", sw=2.5))
    items = [doodle(staff + notes, (118, 14, 682, 112))]
    items.append(tape(380, 950, 600, 46, 0, "t7", opacity=1.0))
    items.append(doodle([ellipse(656, 300, 9, 7, "#d65c93", stroke=ink, sw=2),
                         ellipse(680, 292, 9, 7, "#d65c93", stroke=ink, sw=2),
                         stroke_path("M664 298L664 262L688 254L688 290", ink, sw=3)], (644, 248, 692, 310)))
    items.append(doodle([ellipse(656, 640, 9, 7, "#6fcfc4", stroke=ink, sw=2),
                         stroke_path("M664 638L664 604Q676 610 680 622", ink, sw=3)], (644, 598, 686, 650)))
    return defs, items


def snowflake(cx, cy, r, colour):
    arms = []
    for i in range(6):
        a = math.radians(i * 60)
        x1, y1 = cx + r * math.cos(a), cy + r * math.sin(a)
        arms.append(line(cx, cy, x1, y1, colour, sw=3))
        xm, ym = cx + r * 0.6 * math.cos(a), cy + r * 0.6 * math.sin(a)
        for da in (-40, 40):
            b = a + math.radians(180 + da)
            arms.append(line(xm, ym, xm + r * 0.3 * math.cos(b + math.pi), ym + r * 0.3 * math.sin(b + math.pi),
                             colour, sw=2.5))
    return g(arms)


def stage8(ink):
    defs = ('<pattern id="t8" width="16" height="14" patternUnits="userSpaceOnUse"><rect width="16" height="14" '
            'fill="#ec6a6f"/><path d="M0 2L4 8L8 2M8 2L12 8L16 2" fill="none" stroke="#fbdada" stroke-width="1.6"/>'
            '</pattern>')
    items = [tape(350, 42, 230, 44, -2, "t8")]
    hills = [path("M56 990L56 950Q140 904 240 940Q330 970 420 930Q520 896 600 936Q650 956 692 938L692 990Z",
                  "#e3eef9", stroke="#8dc0ea", sw=3)]
    hills += [g([poly([(x, 938 - 40), (x + 20, 938 - 4), (x - 20, 938 - 4)], "#6fb58a", stroke=ink, sw=2.5),
                 rect(x - 4, 934, 8, 10, "#b97a4e", stroke=None)]) for x in (520,)]
    items.append(doodle(hills, (54, 896, 692, 990)))
    items.append(doodle([snowflake(120, 70, 30, "#8dc0ea")], box_of(120, 70, 32)))
    items.append(doodle([snowflake(620, 70, 24, "#8dc0ea")], box_of(620, 70, 26)))
    items.append(doodle([snowflake(662, 420, 18, "#b6d4ef")], box_of(662, 420, 20)))
    items.append(doodle([snowflake(660, 560, 12, "#8dc0ea")], box_of(660, 560, 14)))
    return defs, items


def stage9(ink):
    colours = ["#ff9fc0", "#ffd65c", "#8fe0c4", "#8ccaf4", "#c4a6f2", "#ffae5c"]
    garland = [stroke_path("M66 30Q370 90 690 30", ink, sw=2.5)]
    for i in range(11):
        t = (i + 0.5) / 11
        x = 66 + (690 - 66) * t
        y = 30 + 60 * 4 * t * (1 - t) * 0.5 + 0
        garland.append(poly([(x - 22, y - 6), (x + 22, y - 6), (x, y + 34)], colours[i % 6], stroke=ink, sw=2.5))
    items = [doodle(garland, (62, 20, 694, 96))]
    confetti = []
    for i in range(16):
        x = 80 + (i * 53) % 200
        y = 906 + (i * 29) % 70
        confetti.append(rect(x, y, 10, 6, colours[i % 6], stroke=None,
                             extra=f'transform="rotate({(i * 47) % 180} {x + 5} {y + 3})"'))
    items.append(doodle(confetti, (72, 896, 292, 988)))
    balloons = []
    for x, y, c in [(650, 760, "#ff9fc0"), (672, 820, "#8ccaf4")]:
        balloons += [stroke_path(f"M{x} {y + 26}Q{x - 6} {y + 60} {x + 4} {y + 100}", ink, sw=2),
                     ellipse(x, y, 18, 24, c, stroke=ink, sw=2.5),
                     poly([(x - 4, y + 26), (x + 4, y + 26), (x, y + 21)], c, stroke=ink, sw=2)]
    items.append(doodle(balloons, (630, 734, 692, 922)))
    items.append(doodle([star(660, 300, 14, "#ffd65c", ink)], box_of(660, 300, 17)))
    items.append(doodle([star(664, 420, 8, "#ff9fc0", ink, 2.5)], box_of(664, 420, 11)))
    items.append(doodle([path(heart_d(560, 950, 0.7), "#ff9fc0", stroke=ink, sw=2.5),
                         path(heart_d(470, 960, 0.5), "#c4a6f2", stroke=ink, sw=2.5)], (446, 924, 590, 974)))
    return "", items


STAGES = [stage1, stage2, stage3, stage4, stage5, stage6, stage7, stage8, stage9]


def overlay(number, ink):
    """The SVG of one stage's overlay and its collider rectangles in page units (centred, y up)."""
    defs, items = STAGES[number - 1](ink)
    body = "".join(i.body for i in items)
    rects = []
    for i in items:
        x0, y0, x1, y1 = i.box
        x0, y0, x1, y1 = max(0, x0), max(0, y0), min(PAGE_W, x1), min(PAGE_H, y1)
        if x1 > CLEAR[0] and x0 < CLEAR[2] and y1 > CLEAR[1] and y0 < CLEAR[3]:
            raise ValueError(f"stage {number}: decoration {i.box} reaches into the clear area")
        rects.append({"x": round(((x0 + x1) / 2 - PAGE_W / 2) / PPU, 3),
                      "y": round((PAGE_H / 2 - (y0 + y1) / 2) / PPU, 3),
                      "w": round((x1 - x0) / PPU, 3), "h": round((y1 - y0) / PPU, 3)})
    return svg.document(PAGE_W, PAGE_H, body, defs), rects
