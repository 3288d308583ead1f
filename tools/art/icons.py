"""Makes the web app's icons from the game's logo: its first letter, shadow and all, on the paper
and colour blobs of the loading screen. Renders them with rsvg-convert (Debian package
librsvg2-bin) into OUT_DIR: icon-192.png, icon-512.png, icon-maskable-512.png (the letter inside
the middle 80 % that any mask shape keeps) and apple-touch-icon.png (180 px, opaque).

usage: python3 -m tools.art.icons OUT_DIR   (from the repository's root)
"""

import copy
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

from tools.common import png as pngcodec

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

SVG = "http://www.w3.org/2000/svg"
LOGO = os.path.join(ROOT, "content", "art", "svg", "UI", "Logo.svg")
PAPER = "#f7ecdc"
# The loading screen's blobs: centre and radius as shares of the icon, and colour.
BLOBS = [(0.12, 0.14, 0.34, "#f9afc6"), (0.92, 0.26, 0.2, "#9edfa8"), (0.88, 0.9, 0.4, "#9fd3f0"),
         (0.1, 0.82, 0.22, "#ffd45e")]
ET.register_namespace("", SVG)


def letter():
    """The logo's first letter with its shadow, as SVG text, and the shadow's filter."""
    root = ET.parse(LOGO).getroot()
    defs = root.find(f"{{{SVG}}}defs")
    letters = root.find(f"{{{SVG}}}g")
    # The shadows of all letters, then each letter's white outline, then each letter's colours.
    shadows, count = letters[0], len(letters[0])
    shadow = ET.Element(f"{{{SVG}}}g", {"filter": shadows.get("filter")})
    shadow.append(copy.deepcopy(shadows[0]))
    body = "".join(ET.tostring(e, encoding="unicode") for e in (shadow, letters[1], letters[1 + count]))
    for f in defs:
        # Room for the whole shadow around a single letter.
        f.attrib.update({"x": "-50%", "y": "-50%", "width": "200%", "height": "200%"})
    return body, "".join(ET.tostring(d, encoding="unicode") for d in defs)


def document(size, body, defs):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 {size} {size}">'
            f"<defs>{defs}</defs>{body}</svg>")


def render(text, png):
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(text)
    try:
        data = subprocess.run(["rsvg-convert", f.name], check=True, capture_output=True).stdout
    finally:
        os.unlink(f.name)
    with open(png, "wb") as out:
        out.write(pngcodec.tidy(data))


def bounds(body, defs):
    """The letter's opaque box in its own units, from a render on a large canvas."""
    with tempfile.TemporaryDirectory() as tmp:
        probe = os.path.join(tmp, "probe.png")
        render(document(600, f'<g transform="translate(300 400)">{body}</g>', defs), probe)
        with open(probe, "rb") as f:
            width, _, rows = pngcodec.read_rgba(f.read())
    alpha = pngcodec.alpha_rows(rows)
    ys = [y for y, row in enumerate(alpha) if max(row) >= 128]
    xs = [x for row in alpha for x, a in enumerate(row) if a >= 128]
    return min(xs) - 300, min(ys) - 400, max(xs) + 1 - 300, max(ys) + 1 - 400


def icon(size, share, round_corners, body, defs, box):
    """The letter fitted into `share` of the icon, centred, on the paper and blobs."""
    x0, y0, x1, y1 = box
    scale = share * size / max(x1 - x0, y1 - y0)
    tx, ty = size / 2 - scale * (x0 + x1) / 2, size / 2 - scale * (y0 + y1) / 2
    corner = 0.22 * size if round_corners else 0
    blobs = "".join(f'<circle cx="{cx * size:.1f}" cy="{cy * size:.1f}" r="{r * size:.1f}" fill="{c}" '
                    f'fill-opacity="0.32"/>' for cx, cy, r, c in BLOBS)
    clip = f'<clipPath id="card"><rect width="{size}" height="{size}" rx="{corner:.1f}"/></clipPath>'
    art = (f'<g clip-path="url(#card)"><rect width="{size}" height="{size}" fill="{PAPER}"/>{blobs}</g>'
           f'<g transform="translate({tx:.2f} {ty:.2f}) scale({scale:.4f})">{body}</g>')
    return document(size, art, defs + clip)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    body, defs = letter()
    box = bounds(body, defs)
    for name, size, share, rounded in (("icon-192.png", 192, 0.66, True), ("icon-512.png", 512, 0.66, True),
                                       ("icon-maskable-512.png", 512, 0.5, False),
                                       ("apple-touch-icon.png", 180, 0.6, False)):
        render(icon(size, share, rounded, body, defs, box), os.path.join(out, name))
    print(f"icons: 4 written to {out}")


if __name__ == "__main__":
    main()
