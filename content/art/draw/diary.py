"""The diary: the lined page, the closed cover and the pencil case.

The page is 7 x 10 world units at 100 px per unit. Its left edge carries the spiral binding, the
paper itself stays cream (never pure white, so page pixels are never mistaken for white paint).
"""

import math
import random

from tools.art.svg import document, num

PAGE_W, PAGE_H = 700, 1000
PAPER = "#fcf4e0"
PAPER_EDGE = "#f3e6c8"
RULE = "#c4d8e8"
MARGIN = "#f0b0ad"
RING_YS = [62 + i * 67 for i in range(14)]
BINDING = (0, 0, 50, 1000)  # x0, y0, x1, y1 in page pixels: the wire loops and punched holes

SOFT_SHADOW = ('<filter id="soft" x="-10%" y="-10%" width="120%" height="120%" color-interpolation-filters="sRGB">'
               '<feGaussianBlur in="SourceAlpha" stdDeviation="{blur}"/><feOffset dy="{dy}" result="b"/>'
               '<feFlood flood-color="#4a3428" flood-opacity="{opacity}"/><feComposite in2="b" operator="in"/>'
               '</filter>')


def shadow_filter(blur=5, dy=3, opacity=0.3, fid="soft"):
    return SOFT_SHADOW.format(blur=blur, dy=dy, opacity=opacity).replace('id="soft"', f'id="{fid}"')


def rings(x_hole, ys, wire="#a9aeb8", light="#e6e9ee", dark="#6f7480"):
    """Spiral binding: a punched hole per loop and a wire loop over the left edge."""
    out = []
    for y in ys:
        out.append(f'<ellipse cx="{x_hole}" cy="{y}" rx="9" ry="8" fill="#d8c9a8"/>')
        out.append(f'<ellipse cx="{x_hole}" cy="{y + 1}" rx="6.5" ry="5.5" fill="#8d7d66"/>')
    for y in ys:
        d = f"M{x_hole + 3} {y}Q{x_hole - 12} {y - 16} {2} {y - 12}"
        out.append(f'<path d="M{x_hole + 3} {y + 5}Q{x_hole - 12} {y - 11} {2} {y - 7}" fill="none" '
                   f'stroke="#4a3428" stroke-opacity="0.2" stroke-width="9" stroke-linecap="round"/>')
        out.append(f'<path d="{d}" fill="none" stroke="{dark}" stroke-width="11" stroke-linecap="round"/>')
        out.append(f'<path d="{d}" fill="none" stroke="{wire}" stroke-width="7" stroke-linecap="round"/>')
        out.append(f'<path d="M{x_hole - 4} {y - 10}Q{x_hole - 14} {y - 17} {6} {y - 15}" fill="none" '
                   f'stroke="{light}" stroke-width="2.2" stroke-linecap="round"/>')
    return "".join(out)


def page():
    defs = (shadow_filter(5, 3, 0.28) +
            f'<radialGradient id="paper" cx="50%" cy="45%" r="75%"><stop offset="0.6" stop-color="{PAPER}"/>'
            f'<stop offset="1" stop-color="{PAPER_EDGE}"/></radialGradient>')
    sheet = "M14 8L682 8Q692 8 692 18L692 980Q692 990 682 990L14 990Z"
    body = [f'<path d="{sheet}" fill="#000" filter="url(#soft)"/>', f'<path d="{sheet}" fill="url(#paper)"/>']
    rng = random.Random(7)
    fibres = "".join(f'<circle cx="{num(rng.uniform(20, 690))}" cy="{num(rng.uniform(12, 986))}" '
                     f'r="{num(rng.uniform(0.6, 1.4))}" fill="#d9c7a0" opacity="{num(rng.uniform(0.15, 0.35))}"/>'
                     for _ in range(500))
    body.append(fibres)
    body.append(f'<rect x="14" y="8" width="678" height="88" fill="#f7e7cf" opacity="0.55"/>')
    for y in range(136, 980, 42):
        body.append(f'<path d="M64 {y}L688 {y}" stroke="{RULE}" stroke-width="2"/>')
    body.append(f'<path d="M64 96L688 96" stroke="{MARGIN}" stroke-width="2.5"/>')
    body.append(f'<path d="M100 8L100 990" stroke="{MARGIN}" stroke-width="2"/>')
    body.append(f'<path d="M104 8L104 990" stroke="{MARGIN}" stroke-width="1.2" opacity="0.7"/>')
    body.append(rings(38, RING_YS))
    return document(PAGE_W, PAGE_H, "".join(body), defs)


def cover():
    defs = (shadow_filter(5, 3, 0.3) +
            '<pattern id="linen" width="6" height="6" patternUnits="userSpaceOnUse">'
            '<rect width="6" height="6" fill="#86c2ba"/><path d="M0 1.5H6M1.5 0V6" stroke="#9fd2ca" stroke-width="1"/>'
            '<path d="M0 4.5H6M4.5 0V6" stroke="#78b3ab" stroke-width="0.8"/></pattern>'
            '<filter id="label" x="-10%" y="-10%" width="120%" height="130%" color-interpolation-filters="sRGB">'
            '<feGaussianBlur in="SourceAlpha" stdDeviation="3"/><feOffset dy="3" result="b"/>'
            '<feFlood flood-color="#2f4f4a" flood-opacity="0.3"/><feComposite in2="b" operator="in"/>'
            '<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>')
    board = "M14 8L674 8Q692 8 692 26L692 972Q692 990 674 990L14 990Z"
    body = [f'<path d="{board}" fill="#000" filter="url(#soft)"/>', f'<path d="{board}" fill="url(#linen)"/>',
            f'<path d="M24 18L668 18Q682 18 682 32L682 966Q682 980 668 980L24 980" fill="none" stroke="#fff8ec" '
            f'stroke-width="3" stroke-dasharray="12 9" stroke-linecap="round" opacity="0.85"/>',
            # corner guards
            '<path d="M692 930L692 972Q692 990 674 990L632 990Z" fill="#e9a86e"/>',
            '<path d="M632 8L674 8Q692 8 692 26L692 68Z" fill="#e9a86e"/>',
            # elastic band
            '<rect x="590" y="8" width="34" height="982" fill="#f08e86"/>',
            '<rect x="590" y="8" width="34" height="982" fill="none" stroke="#c9675f" stroke-width="2"/>',
            '<path d="M600 8V990M614 8V990" stroke="#f6aaa3" stroke-width="2"/>']
    # label card with a few printed stickers
    label = ['<g filter="url(#label)">',
             '<rect x="150" y="250" width="380" height="250" rx="26" fill="#fff6e6"/>',
             '<rect x="166" y="266" width="348" height="218" rx="18" fill="none" stroke="#e9a86e" stroke-width="4" '
             'stroke-dasharray="2 10" stroke-linecap="round"/>',
             '</g>']
    for i in range(3):
        y = 330 + i * 46
        label.append(f'<path d="M196 {y}L484 {y}" stroke="#c4d8e8" stroke-width="3" stroke-linecap="round"/>')
    label.append(doodle_heart(250, 320, 1.3, "#f4879b"))
    label.append(doodle_star(430, 430, 30, "#ffd25e"))
    label.append(doodle_flower(300, 430, 1.0, "#c4a6f2"))
    body += label
    body.append(doodle_star(140, 720, 24, "#ffd25e"))
    body.append(doodle_heart(470, 780, 1.1, "#f4879b"))
    body.append(doodle_flower(270, 860, 1.2, "#fff6e6"))
    body.append(doodle_star(520, 150, 18, "#fff6e6"))
    body.append(rings(38, RING_YS, wire="#b4b9c2"))
    return document(PAGE_W, PAGE_H, "".join(body), defs)


def doodle_heart(cx, cy, s, fill, ink="#5a4334"):
    d = (f"M{num(cx)} {num(cy + 26 * s)}C{num(cx - 40 * s)} {num(cy)} {num(cx - 34 * s)} {num(cy - 30 * s)} "
         f"{num(cx)} {num(cy - 16 * s)}C{num(cx + 34 * s)} {num(cy - 30 * s)} {num(cx + 40 * s)} {num(cy)} "
         f"{num(cx)} {num(cy + 26 * s)}Z")
    return (f'<path d="{d}" fill="#fff" stroke="#fff" stroke-width="14" stroke-linejoin="round"/>'
            f'<path d="{d}" fill="{fill}" stroke="{ink}" stroke-width="4" stroke-linejoin="round"/>')


def star_d(cx, cy, r, ratio=0.48, n=5):
    pts = []
    for i in range(2 * n):
        rr = r if i % 2 == 0 else r * ratio
        a = math.radians(-90 + i * 180 / n)
        pts.append(f"{num(cx + rr * math.cos(a))},{num(cy + rr * math.sin(a))}")
    return "M" + "L".join(pts) + "Z"


def doodle_star(cx, cy, r, fill, ink="#5a4334"):
    d = star_d(cx, cy, r)
    return (f'<path d="{d}" fill="#fff" stroke="#fff" stroke-width="14" stroke-linejoin="round"/>'
            f'<path d="{d}" fill="{fill}" stroke="{ink}" stroke-width="4" stroke-linejoin="round"/>')


def doodle_flower(cx, cy, s, fill, ink="#5a4334"):
    petals = "".join(f'<circle cx="{num(cx + 20 * s * math.cos(math.radians(a)))}" '
                     f'cy="{num(cy + 20 * s * math.sin(math.radians(a)))}" r="{num(14 * s)}"/>'
                     for a in range(0, 360, 72))
    return (f'<g fill="#fff" stroke="#fff" stroke-width="14">{petals}</g>'
            f'<g fill="{fill}" stroke="{ink}" stroke-width="4">{petals}</g>'
            f'<circle cx="{cx}" cy="{cy}" r="{num(11 * s)}" fill="#ffd25e" stroke="{ink}" stroke-width="4"/>')


def pencil_case():
    w, h = 800, 260
    defs = (shadow_filter(6, 5, 0.3) +
            '<pattern id="canvas" width="8" height="8" patternUnits="userSpaceOnUse">'
            '<rect width="8" height="8" fill="#a7c8e8"/><path d="M0 2H8M0 6H8" stroke="#b6d3ef" stroke-width="1.4"/>'
            '<path d="M2 0V8M6 0V8" stroke="#98bce0" stroke-width="0.9"/></pattern>'
            '<pattern id="teeth" width="12" height="20" patternUnits="userSpaceOnUse">'
            '<rect x="1" y="2" width="7" height="7" rx="2" fill="#f4f1ea"/>'
            '<rect x="7" y="11" width="7" height="7" rx="2" fill="#f4f1ea"/></pattern>'
            '<linearGradient id="puff" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff" stop-opacity="0.18"/>'
            '<stop offset="0.5" stop-color="#fff" stop-opacity="0"/><stop offset="1" stop-color="#2a4a6a" '
            'stop-opacity="0.16"/></linearGradient>')
    body_d = "M40 24Q20 24 16 60L12 200Q12 240 52 242L748 242Q788 240 788 200L784 60Q780 24 760 24Z"
    dots = []
    for row in range(4):
        for col in range(16):
            x = 70 + col * 44 + (22 if row % 2 else 0)
            y = 100 + row * 36
            if x < 770:
                dots.append(f'<circle cx="{x}" cy="{y}" r="4.5" fill="#fff8ec" opacity="0.75"/>')
    body = [f'<path d="{body_d}" fill="#000" filter="url(#soft)"/>',
            f'<path d="{body_d}" fill="url(#canvas)"/>',
            "".join(dots),
            f'<path d="{body_d}" fill="url(#puff)"/>',
            f'<path d="M44 36Q30 36 28 64L24 198Q24 228 54 230L746 230Q776 228 776 198L772 64Q770 36 756 36" '
            f'fill="none" stroke="#f8f1e4" stroke-width="3" stroke-dasharray="10 8" stroke-linecap="round"/>',
            # zipper tape and teeth
            '<rect x="36" y="52" width="728" height="34" rx="10" fill="#f3a3b5"/>',
            '<rect x="44" y="59" width="712" height="20" fill="url(#teeth)"/>',
            '<path d="M36 69H764" stroke="#d97e95" stroke-width="1.5"/>',
            # the pull
            '<rect x="620" y="50" width="40" height="38" rx="8" fill="#d7dbe2" stroke="#7d8594" stroke-width="3"/>',
            '<path d="M640 88L632 150Q640 166 648 150Z" fill="#e9a86e" stroke="#a96c3c" stroke-width="3" '
            'stroke-linejoin="round"/>',
            '<circle cx="640" cy="120" r="6" fill="#a96c3c"/>',
            # end tabs
            '<rect x="6" y="46" width="34" height="46" rx="10" fill="#f3a3b5" stroke="#d97e95" stroke-width="2.5"/>',
            '<rect x="760" y="46" width="34" height="46" rx="10" fill="#f3a3b5" stroke="#d97e95" stroke-width="2.5"/>',
            # fabric tag
            '<path d="M90 242L90 196Q90 188 98 188L150 188Q158 188 158 196L158 242Z" fill="#fff1d6" stroke="#e9a86e" '
            'stroke-width="3"/>',
            doodle_heart(124, 214, 0.55, "#f4879b")]
    return document(w, h, "".join(body), defs)
