"""Draws the picture that the game shares and writes it as a JPEG file beside its C++ class.

The artwork is our own: a diary page on lined paper with a spiral binding and a few die-cut
stickers (a star, a heart, beamed notes, a flower, a drum) and a doodled line, drawn from distance
functions with soft edges. It is encoded as a 512 x 512 baseline JPEG by jpeg.py (pure Python, so
the bytes are the same on every machine) and written to game/services/SharePicture.jpg, which
the build turns into bytes of the program (cmake/Embed.cmake).
"""

import argparse
import math
import os
import sys

from tools.sharepic import jpeg

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

SIZE = 512
QUALITY = 92
OUTPUT = os.path.join(ROOT, "game", "services", "SharePicture.jpg")


def hex_colour(text):
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (1, 3, 5))


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def smoothstep(e0, e1, x):
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3 - 2 * t)


def coverage(d):
    """Share of a pixel inside a shape whose signed distance at the pixel centre is d."""
    return clamp(0.5 - d)


# --- distance functions (pixels; y grows downwards) ----------------------------------------------

def sd_circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def sd_round_box(x, y, cx, cy, hw, hh, r):
    qx = abs(x - cx) - hw + r
    qy = abs(y - cy) - hh + r
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r


def sd_rotated_box(x, y, cx, cy, hw, hh, angle):
    c, s = math.cos(angle), math.sin(angle)
    dx, dy = x - cx, y - cy
    return sd_round_box(c * dx + s * dy, -s * dx + c * dy, 0, 0, hw, hh, 2)


def sd_ellipse(x, y, cx, cy, a, b, angle):
    c, s = math.cos(angle), math.sin(angle)
    dx, dy = x - cx, y - cy
    u, v = c * dx + s * dy, -s * dx + c * dy
    return (math.hypot(u / a, v / b) - 1.0) * min(a, b)


def sd_star(x, y, cx, cy, r, inner):
    """A five-pointed star of outer radius r; inner sets how deep the notches are."""
    k1x, k1y = 0.809016994375, -0.587785252292
    k2x, k2y = -k1x, k1y
    px, py = abs(x - cx), cy - y  # y up
    d = max(k1x * px + k1y * py, 0.0)
    px, py = px - 2 * d * k1x, py - 2 * d * k1y
    d = max(k2x * px + k2y * py, 0.0)
    px, py = px - 2 * d * k2x, py - 2 * d * k2y
    px = abs(px)
    py -= r
    bax, bay = inner * -k1y, inner * k1x - 1.0
    h = clamp((px * bax + py * bay) / (bax * bax + bay * bay), 0.0, r)
    dist = math.hypot(px - bax * h, py - bay * h)
    return dist if py * bax - px * bay >= 0 else -dist


def sd_heart(x, y, cx, cy, size):
    """A heart whose point is at (cx, cy + size / 2), about `size` tall."""
    px, py = abs(x - cx) / size, (cy + 0.5 * size - y) / size
    if px + py > 1.0:
        d = math.hypot(px - 0.25, py - 0.75) - math.sqrt(2.0) / 4.0
    else:
        m = 0.5 * max(px + py, 0.0)
        d = math.sqrt(min((px) ** 2 + (py - 1.0) ** 2, (px - m) ** 2 + (py - m) ** 2))
        d = d if px - py >= 0 else -d
    return d * size


def sd_notes(x, y):
    heads = min(sd_ellipse(x, y, 262, 300, 22, 16, -0.45), sd_ellipse(x, y, 330, 284, 22, 16, -0.45))
    stems = min(sd_round_box(x, y, 279, 248, 5, 50, 2), sd_round_box(x, y, 347, 232, 5, 50, 2))
    beam = sd_rotated_box(x, y, 313, 199, 38, 10, -0.24)
    return min(heads, stems, beam)


def sd_flower_petals(x, y, cx, cy):
    return min(sd_circle(x, y, cx + 30 * math.cos(a), cy + 30 * math.sin(a), 22)
               for a in (i * 2 * math.pi / 5 - math.pi / 2 for i in range(5)))


def sd_doodle(x, y):
    """A wavy pen line across the lower page."""
    t = (x - 150) / 300.0
    if t < 0 or t > 1:
        return min(math.hypot(x - 150, y - 430), math.hypot(x - 450, y - (430 + 14 * math.sin(6 * math.pi))))
    cy = 430 + 14 * math.sin(t * 6 * math.pi)
    slope = 14 * 6 * math.pi / 300.0 * math.cos(t * 6 * math.pi)
    return abs(y - cy) / math.sqrt(1 + slope * slope) - 3.0


# --- painting --------------------------------------------------------------------------------------

class Canvas:
    def __init__(self, size):
        self.size = size
        self.pixels = [[(0.0, 0.0, 0.0)] * size for _ in range(size)]

    def paint(self, box, alpha_colour):
        """Blends over every pixel of the box; alpha_colour(x, y) gives (alpha, colour) or None."""
        x0, y0, x1, y1 = (max(0, int(v)) for v in box)
        x1, y1 = min(self.size, x1), min(self.size, y1)
        for y in range(y0, y1):
            row = self.pixels[y]
            for x in range(x0, x1):
                result = alpha_colour(x + 0.5, y + 0.5)
                if result is None:
                    continue
                a, (r, g, b) = result
                if a <= 0.0:
                    continue
                pr, pg, pb = row[x]
                row[x] = (pr + (r - pr) * a, pg + (g - pg) * a, pb + (b - pb) * a)

    def fill(self, box, sdf, colour, alpha=1.0):
        self.paint(box, lambda x, y: (alpha * coverage(sdf(x, y)), colour))

    def sticker(self, box, sdf, colour, border=9.0):
        """A die-cut sticker: a soft drop shadow, a white border, then the shape itself."""
        x0, y0, x1, y1 = box
        grown = (x0 - border - 14, y0 - border - 10, x1 + border + 14, y1 + border + 22)
        shadow = hex_colour("#7a4a3a")
        self.paint(grown, lambda x, y: (0.30 * (1 - smoothstep(-6, 6, sdf(x, y - 7) - border)), shadow))
        self.fill(grown, lambda x, y: sdf(x, y) - border, (1.0, 1.0, 1.0))
        self.fill(box, sdf, colour)

    def rgb_rows(self):
        return [[tuple(int(math.floor(clamp(c) * 255 + 0.5)) for c in p) for p in row] for row in self.pixels]


def draw():
    canvas = Canvas(SIZE)
    top, bottom = hex_colour("#f9d5c2"), hex_colour("#d8ccf2")
    dot = hex_colour("#ffffff")

    def background(x, y):
        t = y / SIZE
        base = tuple(a + (b - a) * t for a, b in zip(top, bottom))
        # A polka-dot desk cloth.
        cx, cy = (x // 40) * 40 + 20, (y // 40) * 40 + 20
        a = 0.35 * coverage(math.hypot(x - cx, y - cy) - 5)
        return 1.0, tuple(c + (d - c) * a for c, d in zip(base, dot))

    canvas.paint((0, 0, SIZE, SIZE), background)

    # The page with a soft shadow, ruled lines and a margin.
    page = (lambda x, y: sd_round_box(x, y, 268, 262, 204, 222, 18))
    canvas.paint((40, 30, 500, 510), lambda x, y: (0.25 * (1 - smoothstep(-10, 10, page(x - 4, y - 8))),
                                                   hex_colour("#8a5a4a")))
    canvas.fill((60, 36, 480, 490), page, hex_colour("#fff7e6"))
    ink = hex_colour("#9cc3e6")
    for line_y in range(96, 480, 34):
        canvas.fill((70, line_y - 3, 472, line_y + 3),
                    lambda x, y, ly=line_y: max(abs(y - ly) - 1.0, page(x, y) + 6), ink, 0.8)
    canvas.fill((120, 40, 126, 486), lambda x, y: max(abs(x - 123) - 1.2, page(x, y) + 4), hex_colour("#f29a9a"))

    # The spiral binding: holes in the page and rings around its edge.
    hole, ring = hex_colour("#6b5a57"), hex_colour("#b9bcc6")
    for ring_y in range(70, 470, 40):
        canvas.fill((80, ring_y - 10, 104, ring_y + 10), lambda x, y, ry=ring_y: sd_circle(x, y, 92, ry, 7), hole)
        canvas.fill((38, ring_y - 12, 100, ring_y + 12),
                    lambda x, y, ry=ring_y: abs(sd_round_box(x, y, 68, ry, 26, 7, 7)) - 3.2, ring)

    # The stickers and the doodle.
    canvas.fill((140, 400, 460, 460), sd_doodle, hex_colour("#4a63c8"))
    canvas.sticker((330, 62, 450, 178), lambda x, y: sd_star(x, y, 390, 122, 56, 0.45), hex_colour("#ffcf4a"))
    canvas.sticker((134, 98, 266, 220), lambda x, y: sd_heart(x, y, 200, 165, 100), hex_colour("#ff6f9c"))
    canvas.sticker((230, 180, 360, 320), sd_notes, hex_colour("#2bb3ac"))
    canvas.sticker((150, 290, 250, 390), lambda x, y: sd_flower_petals(x, y, 200, 340), hex_colour("#b48cff"))
    canvas.fill((180, 320, 220, 360), lambda x, y: sd_circle(x, y, 200, 340, 14), hex_colour("#ffd45c"))
    drum = (lambda x, y: sd_circle(x, y, 390, 330, 48))
    canvas.sticker((340, 280, 440, 380), drum, hex_colour("#ff9a52"))
    canvas.fill((350, 290, 430, 370), lambda x, y: abs(sd_circle(x, y, 390, 330, 30)) - 4, hex_colour("#fff1c9"))
    canvas.fill((370, 310, 410, 350), lambda x, y: sd_circle(x, y, 390, 330, 10), hex_colour("#fff1c9"))
    return canvas.rgb_rows()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="exit 1 if the committed picture differs from a fresh build")
    args = parser.parse_args()

    data = jpeg.encode(SIZE, SIZE, draw(), QUALITY)
    if args.check:
        with open(OUTPUT, "rb") as f:
            if f.read() != data:
                print(f"{os.path.relpath(OUTPUT, ROOT)} differs from a fresh build", file=sys.stderr)
                return 1
        print("share picture is up to date")
        return 0
    with open(OUTPUT, "wb") as f:
        f.write(data)
    print(f"wrote {os.path.relpath(OUTPUT, ROOT)}: {len(data)} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
