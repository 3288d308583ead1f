"""The desk behind the diary and the props on it, seen from above by the far camera."""

import math
import random

from .diary import shadow_filter
from tools.art.svg import document, num

INK = "#5a4334"


def desk():
    """A light wooden desk top of horizontal planks that tiles seamlessly in both directions."""
    size = 1024
    rng = random.Random(11)
    shades = ["#dcae7e", "#d6a574", "#e0b585", "#d9aa78"]
    body = []
    for p in range(4):
        y0 = p * 256
        body.append(f'<rect x="0" y="{y0}" width="{size}" height="256" fill="{shades[p]}"/>')
        for _ in range(16):
            base = y0 + rng.uniform(10, 246)
            k1, k2 = rng.choice([1, 2, 3]), rng.choice([3, 4, 5, 6])
            a1, a2 = rng.uniform(2, 7), rng.uniform(0.5, 2.5)
            f1, f2 = rng.uniform(0, 6.28), rng.uniform(0, 6.28)
            pts = []
            for x in range(-32, size + 33, 16):
                y = base + a1 * math.sin(2 * math.pi * k1 * x / size + f1) + a2 * math.sin(2 * math.pi * k2 * x / size + f2)
                y = min(max(y, y0 + 3), y0 + 253)
                pts.append(f"{x},{num(y)}")
            colour = rng.choice(["#b98552", "#c4915e", "#e8c294"])
            body.append(f'<polyline points="{" ".join(pts)}" fill="none" stroke="{colour}" '
                        f'stroke-width="{num(rng.uniform(1.2, 3.2))}" opacity="{num(rng.uniform(0.35, 0.7))}"/>')
        # one knot per plank, drawn again one tile away when it crosses the edge
        kx, ky = rng.uniform(60, 960), y0 + rng.uniform(80, 176)
        for dx in (-size, 0, size):
            x = kx + dx
            if -80 < x < size + 80:
                for r, o in ((26, 0.35), (18, 0.4), (10, 0.55)):
                    body.append(f'<ellipse cx="{num(x)}" cy="{num(ky)}" rx="{r * 2.2}" ry="{r * 0.55}" fill="none" '
                                f'stroke="#a9743f" stroke-width="2" opacity="{o}"/>')
                body.append(f'<ellipse cx="{num(x)}" cy="{num(ky)}" rx="7" ry="3.5" fill="#9a6636" opacity="0.6"/>')
        seam = rng.uniform(120, 900)
        body.append(f'<rect x="{num(seam)}" y="{y0}" width="3" height="256" fill="#9a6a3e" opacity="0.5"/>')
        body.append(f'<rect x="0" y="{y0}" width="{size}" height="3" fill="#8f6038" opacity="0.55"/>')
        body.append(f'<rect x="0" y="{y0 + 3}" width="{size}" height="2" fill="#f2d3a8" opacity="0.5"/>')
    return document(size, size, "".join(body))


def _shadowed(size, inner, blur=8, dy=8, opacity=0.3):
    defs = shadow_filter(blur, dy, opacity, "drop")
    return document(size[0], size[1], f'<g filter="url(#drop)">{inner}</g>{inner}', defs)


def mug():
    inner = ('<path d="M196 108Q240 108 240 140Q240 172 196 172" fill="none" stroke="#5a4334" stroke-width="26" '
             'stroke-linecap="round"/>'
             '<path d="M196 108Q240 108 240 140Q240 172 196 172" fill="none" stroke="#8ccbe8" stroke-width="16" '
             'stroke-linecap="round"/>'
             '<circle cx="120" cy="140" r="100" fill="#8ccbe8" stroke="#5a4334" stroke-width="5"/>'
             '<circle cx="120" cy="140" r="82" fill="#fdf6ea" stroke="#5a4334" stroke-width="4"/>'
             '<circle cx="120" cy="140" r="72" fill="#a8734a"/>'
             '<path d="M120 178C88 156 86 124 108 120Q118 118 120 132Q122 118 132 120C154 124 152 156 120 178Z" '
             'fill="#f4e2c8"/>'
             '<path d="M64 96Q84 72 116 68" fill="none" stroke="#fff" stroke-width="6" stroke-linecap="round" '
             'opacity="0.5"/>')
    return _shadowed((256, 256), f'<g transform="translate(0 -14)">{inner}</g>')


def plant():
    rng = random.Random(5)
    leaves = []
    for i in range(9):
        a = i * 40 + rng.uniform(-12, 12)
        length = rng.uniform(130, 165)
        colour = ["#7cc070", "#93d27e", "#66ad62"][i % 3]
        leaves.append(f'<g transform="rotate({num(a)} 192 192)"><path d="M192 192Q{num(192 + length * 0.5)} '
                      f'{num(192 - 44)} {num(192 + length)} 192Q{num(192 + length * 0.5)} {num(192 + 44)} 192 192Z" '
                      f'fill="{colour}" stroke="#3e5a33" stroke-width="4" stroke-linejoin="round"/>'
                      f'<path d="M204 192L{num(192 + length - 16)} 192" stroke="#4f8a48" stroke-width="3" '
                      f'stroke-linecap="round"/></g>')
    inner = ('<circle cx="192" cy="192" r="92" fill="#e9875c" stroke="#5a4334" stroke-width="5"/>'
             '<circle cx="192" cy="192" r="76" fill="#8a5a3c"/>' + "".join(leaves) +
             '<circle cx="192" cy="192" r="14" fill="#5e9f4c" stroke="#3e5a33" stroke-width="3"/>')
    return _shadowed((384, 384), inner)


def books():
    def book(x, y, w, h, rot, cover, spine, band):
        return (f'<g transform="rotate({rot} {x + w / 2} {y + h / 2})">'
                f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="12" fill="{cover}" stroke="{INK}" stroke-width="5"/>'
                f'<rect x="{x}" y="{y}" width="34" height="{h}" rx="10" fill="{spine}" stroke="{INK}" stroke-width="4"/>'
                f'<rect x="{x + 70}" y="{y + 40}" width="{w - 110}" height="60" rx="10" fill="#fff6e8" '
                f'stroke="{INK}" stroke-width="3"/>'
                f'<path d="M{x + 88} {y + 62}H{x + w - 58}M{x + 88} {y + 80}H{x + w - 90}" stroke="{band}" '
                f'stroke-width="5" stroke-linecap="round"/>'
                f'<path d="M{x + w - 4} {y + 14}V{y + h - 14}" stroke="#fff6e8" stroke-width="6"/></g>')
    inner = (book(90, 110, 330, 300, -8, "#8ccbe8", "#6fa8cc", "#f4879b") +
             book(110, 90, 300, 270, 6, "#f7a6b4", "#e88598", "#8ccbe8") +
             book(140, 120, 250, 220, -3, "#a6e3cf", "#7fcab0", "#e9a86e"))
    return _shadowed((512, 512), inner)


def pencils():
    def pencil(y, body, rot):
        return (f'<g transform="rotate({rot} 192 {y})">'
                f'<rect x="62" y="{y - 14}" width="240" height="28" fill="{body}" stroke="{INK}" stroke-width="4"/>'
                f'<path d="M62 {y - 5}H302M62 {y + 5}H302" stroke="#ffffff" stroke-opacity="0.35" stroke-width="3"/>'
                f'<path d="M302 {y - 14}L352 {y}L302 {y + 14}Z" fill="#f6d3a2" stroke="{INK}" stroke-width="4" '
                f'stroke-linejoin="round"/>'
                f'<path d="M338 {y - 4}L352 {y}L338 {y + 4}Z" fill="{INK}"/>'
                f'<rect x="32" y="{y - 14}" width="32" height="28" rx="6" fill="#f4a3b0" stroke="{INK}" stroke-width="4"/>'
                f'<rect x="54" y="{y - 15}" width="14" height="30" fill="#c9cbd6" stroke="{INK}" stroke-width="3"/></g>')
    inner = pencil(80, "#ffd45e", -6) + pencil(130, "#8ccbe8", 3) + pencil(180, "#a6e3cf", -2)
    return _shadowed((384, 256), inner)


def lamp():
    inner = ('<ellipse cx="380" cy="420" rx="90" ry="54" fill="#f2a8b8" stroke="#5a4334" stroke-width="5"/>'
             '<ellipse cx="380" cy="412" rx="60" ry="32" fill="#f8c4cf"/>'
             '<path d="M380 404L300 250L190 200" fill="none" stroke="#5a4334" stroke-width="22" stroke-linecap="round" '
             'stroke-linejoin="round"/>'
             '<path d="M380 404L300 250L190 200" fill="none" stroke="#e9edf2" stroke-width="12" stroke-linecap="round" '
             'stroke-linejoin="round"/>'
             '<circle cx="300" cy="250" r="16" fill="#f2a8b8" stroke="#5a4334" stroke-width="4"/>'
             '<circle cx="380" cy="404" r="16" fill="#f2a8b8" stroke="#5a4334" stroke-width="4"/>'
             '<g transform="rotate(-35 150 170)">'
             '<path d="M90 110L210 110L250 240L50 240Z" fill="#f2a8b8" stroke="#5a4334" stroke-width="5" '
             'stroke-linejoin="round"/>'
             '<ellipse cx="150" cy="240" rx="100" ry="26" fill="#fff4c2" stroke="#5a4334" stroke-width="5"/>'
             '<ellipse cx="150" cy="240" rx="46" ry="14" fill="#ffffff"/>'
             '<rect x="120" y="84" width="60" height="30" rx="10" fill="#e9edf2" stroke="#5a4334" stroke-width="4"/>'
             '<path d="M104 130L78 220" stroke="#ffffff" stroke-opacity="0.45" stroke-width="10" stroke-linecap="round"/>'
             '</g>')
    return _shadowed((512, 512), inner)
