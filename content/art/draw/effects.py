"""Particles, the drawing brush and the title lettering."""

import math

from .diary import shadow_filter
from tools.art.svg import arc_d, document, num


def sparkle():
    """64 x 64 soft four-pointed star on a faint glow, white for tinting."""
    defs = ('<radialGradient id="g"><stop offset="0" stop-color="#fff" stop-opacity="0.8"/>'
            '<stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient>'
            '<filter id="b" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="1.2"/></filter>')
    star = "M32 2Q35 29 62 32Q35 35 32 62Q29 35 2 32Q29 29 32 2Z"
    body = (f'<circle cx="32" cy="32" r="20" fill="url(#g)"/><path d="{star}" fill="#fff" filter="url(#b)"/>'
            f'<path d="{star}" fill="#fff" transform="translate(32 32) scale(0.8) translate(-32 -32)"/>')
    return document(64, 64, body, defs)


def confetti():
    return document(32, 32, '<rect x="6" y="10" width="20" height="12" rx="3" fill="#fff"/>')


def glow():
    defs = ('<radialGradient id="g"><stop offset="0" stop-color="#fff" stop-opacity="1"/>'
            '<stop offset="0.35" stop-color="#fff" stop-opacity="0.6"/>'
            '<stop offset="0.7" stop-color="#fff" stop-opacity="0.18"/>'
            '<stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient>')
    return document(128, 128, '<circle cx="64" cy="64" r="64" fill="url(#g)"/>', defs)


def music_bar():
    """48 x 192: one bar of the music display, white for tinting. The bar fills the upper half only,
    so its foot lies on the sprite's centre (the pivot) and a vertical stretch grows it upwards."""
    defs = shadow_filter(2, 2, 0.22, "s")
    bar = '<rect x="6" y="8" width="36" height="88" rx="13"'
    body = (f'{bar} fill="#fff" filter="url(#s)"/>{bar} fill="#f1f1f1"/>'
            '<rect x="12" y="15" width="7" height="70" rx="3.5" fill="#fff"/>')
    return document(48, 192, body, defs)


def brush():
    """64 x 64 round tip: solid to 55 % of the radius, then a smooth falloff."""
    stops = "".join(f'<stop offset="{num(0.55 + 0.45 * t)}" stop-color="#fff" '
                    f'stop-opacity="{num(0.5 + 0.5 * math.cos(math.pi * t))}"/>' for t in [i / 8 for i in range(9)])
    defs = f'<radialGradient id="g"><stop offset="0" stop-color="#fff"/>{stops}</radialGradient>'
    return document(64, 64, '<circle cx="32" cy="32" r="32" fill="url(#g)"/>', defs)


# ---- logo ---------------------------------------------------------------------------------
# Monoline letters on a baseline at y = 0, x-height 100, ascender 150, descender 50; each entry
# is (advance, path data of the stroke's centre line).


def _ring(cx):
    return arc_d(cx, -50, 45, 0, 359.9)


LETTERS = {
    "S": (92, "M80 -124C62 -150 8 -148 10 -112C12 -78 82 -86 84 -42C86 -2 26 8 4 -20"),
    "c": (98, arc_d(50, -50, 45, -40, -320)),
    "r": (72, "M10 0V-100M10 -52Q14 -100 64 -98"),
    "a": (112, _ring(50) + "M95 -100V0"),
    "p": (112, _ring(57) + "M12 -100V50"),
    "b": (112, _ring(57) + "M12 -150V0"),
    "e": (106, "M8 -50H97" + arc_d(52, -50, 45, 0, -320)),
    "t": (78, "M30 -140V-28Q30 0 64 0M2 -96H70"),
}
COLOURS = ["#f4879b", "#ffb36b", "#ffd45e", "#9edfa8", "#8fe0c4", "#9fd3f0", "#c4a6f2", "#f9afc6", "#ffb36b"]


def logo():
    """About 900 x 360: "Scrapbeat" as a die-cut sticker of chunky rounded letters."""
    word = "Scrapbeat"
    gap = 20
    x = 0
    placed = []
    for i, ch in enumerate(word):
        adv, d = LETTERS[ch]
        placed.append((x, d, COLOURS[i], (-5, 4, -3, 5, -4, 3, -5, 4, -3)[i], (0, -8, 4, -6, 6, -4, 2, -8, 0)[i]))
        x += adv + gap
    total = x - gap
    s = 820 / total
    ox, oy = (900 - total * s) / 2, 232
    width = 28

    def letters(layers):
        """Each letter with its layers of (colour or None for its own, width), one letter over the next."""
        out = []
        for lx, d, colour, rot, dy in placed:
            out.append(f'<g transform="translate({num(lx)} {dy}) rotate({rot} 50 -50)">')
            for paint, w in layers:
                out.append(f'<path d="{d}" fill="none" stroke="{paint or colour}" stroke-width="{w}" '
                           f'stroke-linecap="round" stroke-linejoin="round"/>')
            out.append("</g>")
        return "".join(out)

    defs = shadow_filter(5, 6, 0.3, "s")
    group = f'translate({num(ox)} {num(oy)}) scale({num(s)})'
    cut = [("#ffffff", width + 40)]
    body = (f'<g transform="{group}"><g filter="url(#s)">{letters(cut)}</g>{letters(cut)}'
            f'{letters([("#5a4334", width + 10), (None, width)])}</g>')
    sparkles = "".join(
        f'<path d="M{cx} {cy - r}Q{cx + r * 0.15} {cy - r * 0.15} {cx + r} {cy}Q{cx + r * 0.15} {cy + r * 0.15} '
        f'{cx} {cy + r}Q{cx - r * 0.15} {cy + r * 0.15} {cx - r} {cy}Q{cx - r * 0.15} {cy - r * 0.15} {cx} {cy - r}Z" '
        f'fill="{c}" stroke="#5a4334" stroke-width="4" stroke-linejoin="round"/>'
        for cx, cy, r, c in [(56, 70, 26, "#ffd45e"), (852, 300, 22, "#f9afc6"), (830, 58, 14, "#9fd3f0")])
    return document(900, 360, body + sparkles, defs)
