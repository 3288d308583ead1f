"""A small vocabulary for drawing SVG art in Python.

Shapes know their geometry apart from their paint, so the same drawing can be emitted twice: once
as the illustration and once as a white silhouette widened by a stroke (the die-cut border of a
sticker). `k` scales every stroke width, so a drawing placed under a scale(s) transform can keep
its line weights by emitting with k = 1 / s.
"""

import math

INK = "#4a3b35"
LINE = 4.5


def set_ink(colour):
    """Sets the outline colour that shapes use by default (each stage has its own ink)."""
    global INK
    INK = colour


def num(v):
    """Formats a number compactly and deterministically."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pts(points):
    return " ".join(f"{num(x)},{num(y)}" for x, y in points)


_INK = object()


class Shape:
    """One SVG element: tag, geometry attributes and paint."""

    def __init__(self, tag, geom, fill="none", stroke=_INK, sw=None, cut=True, opacity=None, extra=""):
        self.tag = tag
        self.geom = geom
        self.fill = fill
        self.stroke = INK if stroke is _INK else stroke
        self.sw = (LINE if sw is None else sw) if self.stroke else 0
        self.cut_ok = cut
        self.opacity = opacity
        self.extra = extra

    def _geom(self):
        return " ".join(f'{k}="{num(v) if isinstance(v, (int, float)) else v}"' for k, v in self.geom)

    def art(self, k=1.0):
        a = f'<{self.tag} {self._geom()} fill="{self.fill}"'
        if self.stroke:
            a += f' stroke="{self.stroke}" stroke-width="{num(self.sw * k)}" stroke-linejoin="round" stroke-linecap="round"'
        if self.opacity is not None:
            a += f' opacity="{num(self.opacity)}"'
        if self.extra:
            a += " " + self.extra
        return a + "/>"

    def cut(self, width, k=1.0):
        if not self.cut_ok:
            return ""
        fill = "none" if self.fill == "none" else "#fff"
        w = width + self.sw * k
        return (f'<{self.tag} {self._geom()} fill="{fill}" stroke="#fff" stroke-width="{num(w)}" '
                f'stroke-linejoin="round" stroke-linecap="round"/>')


class Group:
    """Children under one transform. `scale` must be the transform's uniform scale so that stroke
    widths inside can be compensated for the die-cut silhouette."""

    def __init__(self, children, transform="", scale=1.0, cut=True, opacity=None, extra=""):
        self.children = [c for c in children if c is not None]
        self.transform = transform
        self.scale = scale
        self.cut_ok = cut
        self.opacity = opacity
        self.extra = extra

    def _open(self):
        a = "<g"
        if self.transform:
            a += f' transform="{self.transform}"'
        return a

    def art(self, k=1.0):
        a = self._open()
        if self.opacity is not None:
            a += f' opacity="{num(self.opacity)}"'
        if self.extra:
            a += " " + self.extra
        return a + ">" + "".join(c.art(k) for c in self.children) + "</g>"

    def cut(self, width, k=1.0):
        if not self.cut_ok:
            return ""
        inner = "".join(c.cut(width / self.scale, k) for c in self.children)
        return self._open() + ">" + inner + "</g>" if inner else ""


# ---- constructors -------------------------------------------------------------------------


def circle(cx, cy, r, fill, **kw):
    return Shape("circle", [("cx", cx), ("cy", cy), ("r", r)], fill, **kw)


def ellipse(cx, cy, rx, ry, fill, **kw):
    return Shape("ellipse", [("cx", cx), ("cy", cy), ("rx", rx), ("ry", ry)], fill, **kw)


def rect(x, y, w, h, fill, rx=0, **kw):
    geom = [("x", x), ("y", y), ("width", w), ("height", h)]
    if rx:
        geom.append(("rx", rx))
    return Shape("rect", geom, fill, **kw)


def path(d, fill, **kw):
    return Shape("path", [("d", d)], fill, **kw)


def poly(points, fill, **kw):
    return Shape("polygon", [("points", pts(points))], fill, **kw)


def line(x1, y1, x2, y2, stroke=_INK, sw=None, **kw):
    return Shape("path", [("d", f"M{num(x1)} {num(y1)}L{num(x2)} {num(y2)}")], "none",
                 stroke=stroke, sw=sw, **kw)


def stroke_path(d, stroke=_INK, sw=None, **kw):
    return path(d, "none", stroke=stroke, sw=sw, **kw)


def g(children, tx=0, ty=0, rot=0, s=1.0, cx=None, cy=None, **kw):
    """Group translated by (tx, ty), rotated by rot degrees about (cx, cy) (default the origin
    after translation) and uniformly scaled by s."""
    parts = []
    if tx or ty:
        parts.append(f"translate({num(tx)} {num(ty)})")
    if rot:
        if cx is None:
            parts.append(f"rotate({num(rot)})")
        else:
            parts.append(f"rotate({num(rot)} {num(cx)} {num(cy)})")
    if s != 1.0:
        parts.append(f"scale({num(s)})")
    return Group(children, " ".join(parts), s, **kw)


# ---- geometry helpers ---------------------------------------------------------------------


def star_points(cx, cy, r_out, r_in, n=5, rot=-90.0):
    out = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def ring_points(cx, cy, rx, ry, n, rot=0.0):
    return [(cx + rx * math.cos(math.radians(rot + i * 360.0 / n)),
             cy + ry * math.sin(math.radians(rot + i * 360.0 / n))) for i in range(n)]


def arc_d(cx, cy, r, a0, a1):
    """Path data of a circular arc from angle a0 to a1 (degrees, clockwise on screen)."""
    x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
    x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
    large = 1 if abs(a1 - a0) > 180 else 0
    sweep = 1 if a1 > a0 else 0
    return f"M{num(x0)} {num(y0)}A{num(r)} {num(r)} 0 {large} {sweep} {num(x1)} {num(y1)}"


def smooth_d(points, closed=True):
    """Path data of a smooth curve through the points (Catmull-Rom turned into cubic Beziers)."""
    n = len(points)
    if closed:
        p = points
        d = f"M{num(p[0][0])} {num(p[0][1])}"
        for i in range(n):
            p0, p1, p2, p3 = p[(i - 1) % n], p[i], p[(i + 1) % n], p[(i + 2) % n]
            c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
            c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
            d += f"C{num(c1[0])} {num(c1[1])} {num(c2[0])} {num(c2[1])} {num(p2[0])} {num(p2[1])}"
        return d + "Z"
    p = [points[0]] + list(points) + [points[-1]]
    d = f"M{num(points[0][0])} {num(points[0][1])}"
    for i in range(1, n):
        p0, p1, p2, p3 = p[i - 1], p[i], p[i + 1], p[i + 2]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f"C{num(c1[0])} {num(c1[1])} {num(c2[0])} {num(c2[1])} {num(p2[0])} {num(p2[1])}"
    return d


# ---- shared motifs ------------------------------------------------------------------------


def face(cx, cy, s=1.0, blush="#f4a3a8", ink=None):
    """A small friendly face: dot eyes, a smile and blushing cheeks."""
    ink = ink or INK
    e = 11 * s
    parts = [
        ellipse(cx - 15 * s, cy + 7 * s, 7 * s, 4.5 * s, blush, stroke=None, cut=False, opacity=0.8),
        ellipse(cx + 15 * s, cy + 7 * s, 7 * s, 4.5 * s, blush, stroke=None, cut=False, opacity=0.8),
        ellipse(cx - e, cy - 3 * s, 3.6 * s, 4.4 * s, ink, stroke=None, cut=False),
        ellipse(cx + e, cy - 3 * s, 3.6 * s, 4.4 * s, ink, stroke=None, cut=False),
        circle(cx - e + 1.2 * s, cy - 4.5 * s, 1.3 * s, "#fff", stroke=None, cut=False),
        circle(cx + e + 1.2 * s, cy - 4.5 * s, 1.3 * s, "#fff", stroke=None, cut=False),
    ]
    parts.append(stroke_path(f"M{num(cx - 5 * s)} {num(cy + 4 * s)}Q{num(cx)} {num(cy + 9 * s)} "
                             f"{num(cx + 5 * s)} {num(cy + 4 * s)}", ink, sw=2.6 * s, cut=False))
    return Group(parts, cut=False)


def shine(cx, cy, r, rot=-40, opacity=0.55):
    """A curved highlight stroke on a round surface."""
    return stroke_path(arc_d(cx, cy, r, rot - 35, rot + 10), "#fff", sw=max(3.0, r * 0.12),
                       cut=False, opacity=opacity)


def document(width, height, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{width}" height="{height}" viewBox="0 0 {width} {height}">'
            + (f"<defs>{defs}</defs>" if defs else "") + body + "</svg>\n")


def tube(d, colour, w, ink=None, **kw):
    """A thick outlined stroke (stems, handles, straws): ink underneath, colour on top."""
    ink = ink or INK
    return Group([stroke_path(d, ink, sw=w + LINE, **kw), stroke_path(d, colour, sw=max(1.0, w - LINE), cut=False)])
