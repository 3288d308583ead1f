"""The areas that filling levels ask the player to colour, drawn as sprites under
assets/Sprites/Fill/ (python3 standard library only).

Each shape is a closed outline in unit coordinates (the sprite square spans -1..1 on both axes,
+Y up) that is star-shaped about the origin: every ray from the centre leaves it once. The fill
grows from the sprite's centre, so a copy scaled below 1 always lies inside the full shape and a
scale of 1 covers it exactly.

    <Name>.png      the area: opaque pure white inside, anti-aliased edge, transparent outside;
                    the same picture, tinted, is the fill that grows over it
    <Name>Line.png  the ink outline drawn over both, like the line of a colouring book
"""
import math
import os

from tools.common import geometry, png

PIXELS = 256
OUTLINE_POINTS = 720
LINE_WIDTH = 7.0  # pixels, centred on the edge
INK = (90, 67, 52)  # the interface ink
SUBROWS = 4  # vertical samples per pixel row; horizontal coverage is exact


# --- outlines ------------------------------------------------------------------------------------

def _polar(radius):
    return [(radius(t) * math.cos(t), radius(t) * math.sin(t))
            for t in (2 * math.pi * i / OUTLINE_POINTS for i in range(OUTLINE_POINTS))]


def _union_of_circles(circles):
    """Outline of circles that all contain the origin: along each ray, the farthest exit."""
    def radius(t):
        dx, dy = math.cos(t), math.sin(t)
        best = 0.0
        for cx, cy, r in circles:
            b = dx * cx + dy * cy
            best = max(best, b + math.sqrt(b * b - (cx * cx + cy * cy - r * r)))
        return best
    return _polar(radius)


def _heart():
    points = []
    for i in range(OUTLINE_POINTS):
        t = 2 * math.pi * i / OUTLINE_POINTS
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        points.append((x / 18.2, (y + 2.4) / 18.2))
    points.reverse()  # counter-clockwise
    return points


def _star(points, inner):
    # A star with rounded tips and valleys: the radius eases between the two extremes.
    def radius(t):
        phase = (t * points / (2 * math.pi) + 0.25 * points) % 1.0
        s = abs(2 * phase - 1)  # 1 at a tip, 0 in a valley
        s = s * s * (3 - 2 * s)
        return inner + (0.93 - inner) * s
    return _polar(radius)


def _drop():
    # The convex hull of a round belly and a pointed top.
    cy, r, apex = -0.3, 0.62, 0.93
    belly = [(r * math.cos(t), cy + r * math.sin(t)) for t in (2 * math.pi * i / 360 for i in range(360))]
    return geometry.convex_hull(belly + [(0.0, apex)])


def _balloon():
    # An oval with a small knot at the bottom (a narrow wedge, so the whole stays star-shaped).
    cy, a, b = 0.1, 0.74, 0.8

    def radius(t):
        dx, dy = math.cos(t), math.sin(t)
        # The ray's exit from the oval (x / a)^2 + ((y - cy) / b)^2 = 1.
        qa = (dx / a) ** 2 + (dy / b) ** 2
        qb = -2 * dy * cy / (b * b)
        qc = (cy / b) ** 2 - 1
        oval = (-qb + math.sqrt(qb * qb - 4 * qa * qc)) / (2 * qa)
        off = abs((t + math.pi / 2 + math.pi) % (2 * math.pi) - math.pi)
        return max(oval, 0.86 - 1.3 * off)
    return _polar(radius)


SHAPES = {
    "Flower": lambda: _polar(lambda t: 0.56 + 0.37 * ((1 + math.cos(5 * (t - math.pi / 2))) / 2) ** 0.7),
    "Drop": _drop,
    "Star": lambda: _star(5, 0.5),
    "Heart": _heart,
    "Cookie": lambda: _polar(lambda t: 0.86 + 0.07 * abs(math.cos(6 * t))),
    "Burst": lambda: _polar(lambda t: 0.7 + 0.23 * ((1 + math.cos(10 * (t - math.pi / 2))) / 2) ** 2),
    "Cloud": lambda: _union_of_circles([(0.0, 0.2, 0.54), (-0.44, -0.04, 0.47), (0.44, -0.06, 0.47),
                                        (-0.24, -0.24, 0.44), (0.24, -0.25, 0.44)]),
    "Balloon": _balloon,
}


def outline(name):
    points = SHAPES[name]()
    _check_star_shaped(name, points)
    return points


def _check_star_shaped(name, points):
    angles = [math.atan2(y, x) for x, y in points]
    turn = 0.0
    for a, b in zip(angles, angles[1:] + angles[:1]):
        step = (b - a + math.pi) % (2 * math.pi) - math.pi
        if step <= 0:
            raise ValueError(f"fill shape {name}: the outline turns back as seen from the centre")
        turn += step
    if abs(turn - 2 * math.pi) > 1e-6:
        raise ValueError(f"fill shape {name}: the outline does not go once around the centre")
    if max(max(abs(x), abs(y)) for x, y in points) > 1 - (LINE_WIDTH / 2 + 2) / (PIXELS / 2):
        raise ValueError(f"fill shape {name}: the outline and its line do not fit the sprite")


def simplified(points, count):
    """Every n-th point of the outline, for a collider that follows the shape."""
    step = len(points) / count
    return [points[int(i * step)] for i in range(count)]


# --- rasterising ---------------------------------------------------------------------------------

def _to_pixels(points):
    half = PIXELS / 2
    return [(half + x * half, half - y * half) for x, y in points]  # y down, like the image rows


def _coverage(points):
    """Fraction of each pixel inside the outline (even-odd rule)."""
    poly = _to_pixels(points)
    edges = list(zip(poly, poly[1:] + poly[:1]))
    cover = [[0.0] * PIXELS for _ in range(PIXELS)]
    for row in range(PIXELS):
        line = cover[row]
        for sub in range(SUBROWS):
            y = row + (sub + 0.5) / SUBROWS
            xs = sorted(x0 + (y - y0) * (x1 - x0) / (y1 - y0)
                        for (x0, y0), (x1, y1) in edges if (y0 <= y < y1) or (y1 <= y < y0))
            for a, b in zip(xs[::2], xs[1::2]):
                a, b = max(a, 0.0), min(b, float(PIXELS))
                first, last = int(a), min(int(b), PIXELS - 1)
                for px in range(first, last + 1):
                    span = min(b, px + 1) - max(a, px)
                    if span > 0:
                        line[px] += span / SUBROWS
    return cover


def _line(points):
    """Alpha of a line of LINE_WIDTH along the outline, from each pixel centre's distance to it."""
    poly = _to_pixels(points)
    reach = LINE_WIDTH / 2 + 1
    dist = {}
    for (x0, y0), (x1, y1) in zip(poly, poly[1:] + poly[:1]):
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy or 1e-12
        for py in range(int(min(y0, y1) - reach), int(max(y0, y1) + reach) + 1):
            for px in range(int(min(x0, x1) - reach), int(max(x0, x1) + reach) + 1):
                cx, cy = px + 0.5, py + 0.5
                t = max(0.0, min(1.0, ((cx - x0) * dx + (cy - y0) * dy) / length2))
                d = math.hypot(cx - x0 - t * dx, cy - y0 - t * dy)
                if d < dist.get((px, py), reach):
                    dist[(px, py)] = d
    alpha = [[0.0] * PIXELS for _ in range(PIXELS)]
    for (px, py), d in dist.items():
        if 0 <= px < PIXELS and 0 <= py < PIXELS:
            alpha[py][px] = max(0.0, min(1.0, LINE_WIDTH / 2 + 0.5 - d))
    return alpha


def _alpha_byte(value):
    return max(0, min(255, round(value * 255)))


def sprites(name):
    """The PNG bytes of the area and of its line, by file name."""
    points = outline(name)
    area = [[(255, 255, 255, _alpha_byte(c)) for c in row] for row in _coverage(points)]
    line = [[INK + (_alpha_byte(a),) for a in row] for row in _line(points)]
    return {f"{name}.png": png.encode_rgba(PIXELS, PIXELS, area),
            f"{name}Line.png": png.encode_rgba(PIXELS, PIXELS, line)}


def write_sprites(folder, names):
    os.makedirs(folder, exist_ok=True)
    written = []
    for name in names:
        for file, data in sprites(name).items():
            path = os.path.join(folder, file)
            with open(path, "wb") as f:
                f.write(data)
            written.append(path)
    return written
