"""Convex polygons in the plane: hulls, areas, enclosing outlines and point tests."""


def cross(o, a, b):
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])


def convex_hull(points):
    """Monotone chain; counter-clockwise in a y-up frame, without collinear points."""
    p = sorted(set(points))
    if len(p) < 3:
        return p
    lower, upper = [], []
    for q in p:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], q) <= 0:
            lower.pop()
        lower.append(q)
    for q in reversed(p):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], q) <= 0:
            upper.pop()
        upper.append(q)
    return lower[:-1] + upper[:-1]


def area(poly):
    """Signed area: positive for a counter-clockwise polygon in a y-up frame."""
    return 0.5 * sum(poly[i][0] * poly[(i + 1) % len(poly)][1] - poly[(i + 1) % len(poly)][0] * poly[i][1]
                     for i in range(len(poly)))


def enclosing_polygon(hull, max_points):
    """Reduces a convex polygon to at most max_points vertices that still enclose it, each step
    removing the edge whose neighbours, extended until they meet, add the least area."""
    poly = [tuple(map(float, p)) for p in hull]
    if area(poly) < 0:
        poly.reverse()
    while len(poly) > max_points:
        n = len(poly)
        best = None
        for i in range(n):
            a, b, c, d = poly[i - 1], poly[i], poly[(i + 1) % n], poly[(i + 2) % n]
            # Line a->b extended beyond b meets line d->c extended beyond c at x.
            r = (b[0] - a[0], b[1] - a[1])
            s = (c[0] - d[0], c[1] - d[1])
            den = r[0] * s[1] - r[1] * s[0]
            if abs(den) < 1e-12:
                continue
            qp = (d[0] - b[0], d[1] - b[1])
            t = (qp[0] * s[1] - qp[1] * s[0]) / den
            u = (qp[0] * r[1] - qp[1] * r[0]) / den
            if t <= 0 or u <= 0:
                continue
            x = (b[0] + t * r[0], b[1] + t * r[1])
            added = abs(cross(b, x, c)) / 2
            if best is None or added < best[0]:
                best = (added, i, x)
        if best is None:
            raise ValueError("cannot reduce the outline")
        _, i, x = best
        j = (i + 1) % n
        poly[i] = x
        del poly[j]
    return poly


def inside_convex(poly, p, eps=1e-6):
    n = len(poly)
    sign = 1 if area(poly) > 0 else -1
    return all(sign * cross(poly[i], poly[(i + 1) % n], p) >= -eps for i in range(n))
