"""Builds every sprite from the drawings under content/art/draw (see build.sh for usage).

Writes the SVG sources to content/art/svg/, renders them with rsvg-convert to assets/Sprites/,
and writes the manifests content/art/stickers.json and content/art/decor.json. Each sticker is
drawn once, measured, then fitted so that its die-cut silhouette spans the same share of the
square; its collision outline is taken from the rendered pixels.
"""

import argparse
import concurrent.futures as futures
import filecmp
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

from content.art.draw import catalog
from tools.art import svg
from tools.common import geometry, png

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

STICKER_PX = 256
CUT_WIDTH = 14.0  # twice the die-cut border: the silhouette stroke is centred on the outline
FIT_SPAN = 220.0  # longest side of the die-cut silhouette after fitting
FIT_CENTRE = (128.0, 127.0)
OUTLINE_POINTS = 8
SHADOW = ('<filter id="shadow" filterUnits="userSpaceOnUse" x="0" y="0" width="256" height="256" '
          'color-interpolation-filters="sRGB"><feGaussianBlur in="SourceAlpha" stdDeviation="3.2"/>'
          '<feOffset dy="4" result="b"/><feFlood flood-color="{colour}" flood-opacity="0.32"/>'
          '<feComposite in2="b" operator="in"/></filter>')
SIZE_BUDGET = 25 * 1024 * 1024


def render(svg_path, png_path):
    data = subprocess.run(["rsvg-convert", svg_path], check=True, capture_output=True).stdout
    with open(png_path, "wb") as f:
        f.write(png.tidy(data))


def opaque_box(png_path):
    with open(png_path, "rb") as f:
        _, _, rows = png.read_rgba(f.read())
    alpha = png.alpha_rows(rows)
    ys = [y for y, row in enumerate(alpha) if max(row) >= 128]
    xs = [x for row in alpha for x, a in enumerate(row) if a >= 128]
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def opaque_hull(alpha, threshold=128):
    """Hull of the pixel squares whose alpha reaches the threshold, in pixel coordinates with
    y pointing down."""
    corners = []
    for y, row in enumerate(alpha):
        xs = [x for x, a in enumerate(row) if a >= threshold]
        if xs:
            x0, x1 = xs[0], xs[-1] + 1
            corners += [(x0, y), (x0, y + 1), (x1, y), (x1, y + 1)]
    return geometry.convex_hull(corners)


def sticker_outline(png_path, size):
    """The die-cut outline in world units, centred on the image centre, y up, counter-clockwise."""
    with open(png_path, "rb") as f:
        width, height, rows = png.read_rgba(f.read())
    alpha = png.alpha_rows(rows)
    hull = opaque_hull(alpha)
    poly = geometry.enclosing_polygon(hull, OUTLINE_POINTS)
    unit = size / width
    out = [(round((x - width / 2) * unit, 3), round((height / 2 - y) * unit, 3)) for x, y in poly]
    if geometry.area(out) < 0:
        out.reverse()
    # Every opaque pixel corner must lie inside the outline.
    for p in hull:
        q = ((p[0] - width / 2) * unit, (height / 2 - p[1]) * unit)
        if not geometry.inside_convex(out, q, eps=2e-3 * size):
            raise ValueError(f"{png_path}: outline misses {p}")
    edge = [alpha[0], alpha[-1], bytes(r[0] for r in alpha), bytes(r[-1] for r in alpha)]
    if any(any(e) for e in edge):
        raise ValueError(f"{png_path}: the shadow touches the image edge")
    return [list(p) for p in out]


def check_no_white(png_path, rows):
    """Page art never holds opaque pure white, which the scoring reserves for painted pixels."""
    for row in rows:
        for i in range(0, len(row), 4):
            if row[i:i + 4] == b"\xff\xff\xff\xff":
                raise ValueError(f"{png_path}: opaque pure white pixel at ({i // 4}, {rows.index(row)})")


def check_page(png_path):
    with open(png_path, "rb") as f:
        check_no_white(png_path, png.read_rgba(f.read())[2])


def check_decor(png_path, rects, ppu, page_w, page_h):
    """Every visible pixel of a decoration overlay must lie in one of its collider rectangles."""
    with open(png_path, "rb") as f:
        width, height, rows = png.read_rgba(f.read())
    check_no_white(png_path, rows)
    alpha = png.alpha_rows(rows)
    boxes = []
    for r in rects:
        x0 = (r["x"] - r["w"] / 2 + page_w / 2) * ppu
        x1 = (r["x"] + r["w"] / 2 + page_w / 2) * ppu
        y0 = (page_h / 2 - r["y"] - r["h"] / 2) * ppu
        y1 = (page_h / 2 - r["y"] + r["h"] / 2) * ppu
        boxes.append((x0 - 3, y0 - 3, x1 + 3, y1 + 3))
    stray = []
    for y, row in enumerate(alpha):
        for x, a in enumerate(row):
            if a > 24 and not any(b[0] <= x <= b[2] and b[1] <= y <= b[3] for b in boxes):
                stray.append((x, y))
    if stray:
        xs, ys = [p[0] for p in stray], [p[1] for p in stray]
        raise ValueError(f"{png_path}: {len(stray)} decoration pixels lie outside the collider rectangles, "
                         f"within x {min(xs)}..{max(xs)}, y {min(ys)}..{max(ys)}")


def sticker_svg(shapes, fit, colour):
    """The finished sticker: soft shadow, white die-cut silhouette, then the illustration."""
    s, tx, ty = fit
    transform = f"translate({svg.num(tx)} {svg.num(ty)}) scale({svg.num(s)})" if fit != (1, 0, 0) else ""
    k = 1.0 / s
    cut = "".join(e.cut(CUT_WIDTH * k, k) for e in shapes)
    art = "".join(e.art(k) for e in shapes)
    defs = SHADOW.format(colour=colour) + f'<g id="cut" transform="{transform}">{cut}</g>'
    body = ('<use xlink:href="#cut" filter="url(#shadow)"/><use xlink:href="#cut"/>'
            f'<g transform="{transform}">{art}</g>')
    return svg.document(STICKER_PX, STICKER_PX, body, defs)


def fit_sticker(shapes, tmp, key):
    """Measures the silhouette as drawn and returns (scale, tx, ty) that fits it to the square."""
    probe = svg.document(STICKER_PX, STICKER_PX, "".join(e.cut(CUT_WIDTH) for e in shapes))
    sp, pp = os.path.join(tmp, key + ".svg"), os.path.join(tmp, key + ".png")
    with open(sp, "w") as f:
        f.write(probe)
    render(sp, pp)
    x0, y0, x1, y1 = opaque_box(pp)
    span = max(x1 - x0, y1 - y0)
    s = (FIT_SPAN - CUT_WIDTH) / (span - CUT_WIDTH)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    return round(s, 4), round(FIT_CENTRE[0] - s * cx, 2), round(FIT_CENTRE[1] - s * cy, 2)


# Folders of assets/Sprites that the level generator makes (fill shapes, target pictures).
NOT_OURS = ("Fill", "Targets")


def build(out):
    svg_root = os.path.join(out, "content", "art", "svg")
    png_root = os.path.join(out, "assets", "Sprites")
    shutil.rmtree(svg_root, ignore_errors=True)
    if os.path.isdir(png_root):
        for name in os.listdir(png_root):
            if name not in NOT_OURS:
                shutil.rmtree(os.path.join(png_root, name), ignore_errors=True)
    jobs = []  # (svg path, png path)

    def emit(rel, text):
        sp = os.path.join(svg_root, rel + ".svg")
        os.makedirs(os.path.dirname(sp), exist_ok=True)
        with open(sp, "w") as f:
            f.write(text)
        pp = os.path.join(png_root, rel + ".png")
        os.makedirs(os.path.dirname(pp), exist_ok=True)
        jobs.append((sp, pp))

    stages = catalog.stages()
    workers = min(16, os.cpu_count() or 2)
    with tempfile.TemporaryDirectory() as tmp, futures.ThreadPoolExecutor(workers) as pool:
        drawn = []
        for st in stages:
            svg.set_ink(st.palette["ink"])
            for name, size, draw in st.stickers:
                drawn.append((st, name, size, draw()))
        fits = list(pool.map(lambda d: fit_sticker(d[3], tmp, f"{d[0].number}_{d[1]}"), drawn))
        for (st, name, size, shapes), fit in zip(drawn, fits):
            svg.set_ink(st.palette["ink"])
            emit(f"Stickers/{st.number}/{name}", sticker_svg(shapes, fit, st.palette["shadow"]))
        svg.set_ink(catalog.UI_INK)
        for rel, text in catalog.sprites():
            emit(rel, text)
        list(pool.map(lambda j: render(*j), jobs))

    with futures.ProcessPoolExecutor(workers) as procs:
        outline_jobs = [(st, name, size) for st, name, size, _ in drawn]
        outlines = list(procs.map(sticker_outline,
                                  [os.path.join(png_root, f"Stickers/{st.number}/{n}.png") for st, n, _ in outline_jobs],
                                  [size for _, _, size in outline_jobs]))
        decor = catalog.decor()
        checks = [procs.submit(check_decor, os.path.join(png_root, f"Diary/Deco{s['stage']}.png"), s["rects"],
                               decor["pixelsPerUnit"], *decor["pageSize"]) for s in decor["stages"]]
        checks.append(procs.submit(check_page, os.path.join(png_root, "Diary/Page.png")))
        for c in checks:
            c.result()

    manifest = {"pixels": STICKER_PX, "stages": []}
    by_stage = {}
    for (st, name, size), outline in zip(outline_jobs, outlines):
        by_stage.setdefault(st.number, []).append(
            {"name": name, "sprite": f"Sprites/Stickers/{st.number}/{name}", "size": size, "outline": outline})
    for st in stages:
        manifest["stages"].append({"stage": st.number, "theme": st.theme,
                                   "palette": {k: st.palette[k] for k in ("paper", "accent", "ink")},
                                   "stickers": by_stage[st.number]})
    write_json(os.path.join(out, "content", "art", "stickers.json"), manifest)
    write_json(os.path.join(out, "content", "art", "decor.json"), decor)

    for sp, pp in jobs:
        with open(pp, "rb") as f:
            w, h = png.size_of(f.read())
        want = catalog.expected_size(os.path.relpath(pp, png_root))
        if (w, h) != want:
            raise ValueError(f"{pp}: {w}x{h}, expected {want[0]}x{want[1]}")
    total = sum(os.path.getsize(pp) for _, pp in jobs)
    if total > SIZE_BUDGET:
        raise ValueError(f"sprites take {total} bytes, over the budget of {SIZE_BUDGET}")
    print(f"art: {len(jobs)} sprites ({len(drawn)} stickers), {total / 1e6:.1f} MB")


def write_json(path, value):
    """Indented JSON with points and rectangles kept on one line each."""
    text = json.dumps(value, indent=1)
    text = re.sub(r"\[\s+(-?[\d.]+),\s+(-?[\d.]+)\s+\]", r"[\1, \2]", text)
    text = re.sub(r"\{\s+(\"x\"[^{}\[\]]*?)\s+\}", lambda m: "{" + re.sub(r"\s*\n\s*", " ", m.group(1)) + "}", text)
    text = re.sub(r"\[\s+(\[-?[\d.]+, -?[\d.]+\](?:,\s+\[-?[\d.]+, -?[\d.]+\])*)\s+\]",
                  lambda m: "[" + re.sub(r",\s+", ", ", m.group(1)) + "]", text)
    with open(path, "w") as f:
        f.write(text + "\n")


def compare(out):
    """Lists files that differ between a fresh build and the working tree."""
    bad = []
    for rel in ("content/art/svg", "assets/Sprites"):
        a, b = os.path.join(out, rel), os.path.join(ROOT, rel)
        names = set()
        for base in (a, b):
            for d, _, files in os.walk(base):
                names |= {os.path.relpath(os.path.join(d, f), base) for f in files}
        if rel == "assets/Sprites":
            names = {n for n in names if n.split(os.sep)[0] not in NOT_OURS}
        for n in sorted(names):
            fa, fb = os.path.join(a, n), os.path.join(b, n)
            if not (os.path.exists(fa) and os.path.exists(fb) and filecmp.cmp(fa, fb, shallow=False)):
                bad.append(os.path.join(rel, n))
    for rel in ("content/art/stickers.json", "content/art/decor.json"):
        fa, fb = os.path.join(out, rel), os.path.join(ROOT, rel)
        if not (os.path.exists(fb) and filecmp.cmp(fa, fb, shallow=False)):
            bad.append(rel)
    return bad


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--check", action="store_true", help="build elsewhere and compare with the tree")
    args = parser.parse_args()
    if not args.check:
        build(ROOT)
        return 0
    with tempfile.TemporaryDirectory() as out:
        build(out)
        bad = compare(out)
    for b in bad:
        print(f"differs: {b}")
    print("art: up to date" if not bad else f"art: {len(bad)} files differ from a fresh build")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
